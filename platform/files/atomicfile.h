// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/fileservice.h"

#include <QByteArray>
#include <QString>

#include <functional>

#include <fcntl.h>

namespace bb {

// Writes a file that appears whole or not at all: the bytes go into a temporary file beside the
// target, which replaces the target only after every byte is written and synced to the disk.
// Until then, and after any failure, the previous file stays as it was. Every step is checked
// on its own, with the reason from errno.
//
// Nothing is ever written through a link the program did not make: a target name that is a
// symbolic link (live or dangling) is refused, at the start and again just before the move, and
// the temporary file is created new (O_EXCL, O_NOFOLLOW), so a link planted under its name is
// never followed either. The move replaces the name itself, never what a name points to.
class AtomicFile {
public:
    explicit AtomicFile(const QString& path);
    ~AtomicFile(); // not committed: the temporary file is removed

    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file. False with failure() set when it cannot be created.
    bool open();
    // Appends bytes; they are handed to the system in blocks of kBlockBytes. After the first
    // failure nothing more is written and false is returned.
    bool write(const QByteArray& bytes);
    // Writes what is left, syncs and moves the file into place.
    bool commit();

    bool failed() const { return !m_result.ok; }
    // The first failure as a German reason.
    const FileResult& failure() const { return m_result; }
    // The failure is that the target's name is a symbolic link; the link and what it points to
    // are left as they were.
    bool refusedLink() const { return m_refusedLink; }
    // The absolute path of the target.
    QString path() const { return m_path; }

    static constexpr qsizetype kBlockBytes = 256 * 1024;
    // How the temporary file is opened: a new file of ours, never an existing one or a link.
    static constexpr int kTemporaryOpenFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

    // The temporary file's name (in the target's folder) for each attempt, from 0; a name that
    // is taken is passed over. By default the target's name and six random letters; tests
    // choose names to plant something under them.
    using TemporaryNames = std::function<QString(const QString& targetName, int attempt)>;
    void setTemporaryNames(TemporaryNames names) { m_names = std::move(names); }

private:
    bool flushBlock();
    void fail(int systemError);
    void refuseLink();
    bool targetIsLink(bool* exists, mode_t* mode);
    bool createTemporary(mode_t mode, bool keepMode);
    void dropTemporary();

    QString m_path;
    QByteArray m_folder; // bytes of the target's folder
    QByteArray m_name;   // bytes of the target's name
    QByteArray m_temporary;
    TemporaryNames m_names;
    int m_folderFd = -1;
    int m_fd = -1;
    QByteArray m_pending;
    FileResult m_result;
    bool m_refusedLink = false;
};

} // namespace bb
