// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>

namespace bb {

// A classic run-time error: a number and a German description. Start-up's error box shows both.
class RuntimeError : public std::exception {
public:
    RuntimeError(int number, QString description)
        : m_number(number), m_description(std::move(description)) {}

    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return "bb::RuntimeError"; }

    // The numbers keep their classic meaning.
    enum : int {
        TypeMismatch = 13,
        BadFileNameOrNumber = 52,
        FileNotFound = 53,
        FileAlreadyOpen = 55,
        DeviceIoError = 57,
        FileAlreadyExists = 58,
        DiskFull = 61,
        RenameAcrossDisks = 74,
        PermissionDenied = 70,
        PathFileAccessError = 75,
        PathNotFound = 76,
        DeviceUnavailable = 68,
    };

    static RuntimeError fromNumber(int number); // with the standard description
    static QString descriptionOf(int number);

private:
    int m_number;
    QString m_description;
};

} // namespace bb
