// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files and folders of a test, written for real. A helper that cannot do its work fails the
// test instead of leaving it to run on a folder that is not as it thinks.

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

// Writes `bytes` to `path`, replacing what was there.
inline void writeFile(const QString& path, const QByteArray& bytes = "x") {
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// The whole file; "<missing>" when it cannot be read, which no content of a test equals.
inline QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing>");
    return f.readAll();
}

// Writes a file modified at `when`: its own name as its bytes, unless given.
inline void writeFileModified(const QString& path, const QDateTime& when,
                              const QByteArray& bytes = QByteArray()) {
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    const QByteArray content = bytes.isEmpty() ? QFileInfo(path).fileName().toUtf8() : bytes;
    QCOMPARE(f.write(content), qint64(content.size()));
    f.flush(); // or closing would write, and modify the file, after the time is set
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}

inline void makeFolder(const QString& path) {
    QVERIFY2(QDir().mkpath(path), qPrintable(path));
}

// The file names of a folder, hidden ones included, by name with letter case ignored.
inline QStringList fileEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

// Writes a file under raw name bytes, which QFile cannot do for bytes that are no valid UTF-8.
inline void writeRawName(const QString& folder, const QByteArray& name, const QByteArray& content) {
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY2(fd >= 0, path.constData());
    QCOMPARE(::write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
    ::close(fd);
}
