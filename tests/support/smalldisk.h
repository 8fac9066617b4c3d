// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small file system of its own for a test, to see what a full disk does: a tmpfs mounted in a
// mount namespace of this test process only, so nothing outside the test sees it.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>

namespace smalldisk {

inline bool writeProc(const char* path, const QByteArray& text) {
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

inline bool ownMountNamespace() {
    static int state = -1;
    if (state >= 0)
        return state == 1;
    state = 0;
    if (::unshare(CLONE_NEWNS) != 0) {
        // Not allowed to mount here: a user namespace of our own gives the right, where the
        // system allows those.
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        writeProc("/proc/self/setgroups", "deny");
        if (!writeProc("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
            !writeProc("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return false;
    }
    // Our mounts must not reach the mount table the rest of the machine sees.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    state = 1;
    return true;
}

// Mounts a tmpfs of `bytes` on `folder`. False where the system does not allow it.
inline bool mount(const QString& folder, qint64 bytes) {
    if (!ownMountNamespace())
        return false;
    const QByteArray options = "size=" + QByteArray::number(bytes);
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                   options.constData()) == 0;
}

// Makes a mounted small file system read-only; what is on it stays.
inline bool remountReadOnly(const QString& folder) {
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs",
                   MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

inline void unmount(const QString& folder) {
    ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
}

// Unmounts when the test leaves its scope, also on a failed check.
class Unmount {
public:
    explicit Unmount(const QString& folder) : m_folder(folder) {}
    ~Unmount() { unmount(m_folder); }

private:
    QString m_folder;
};

} // namespace smalldisk
