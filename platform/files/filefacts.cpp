// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/filefacts.h"

#include "platform/files/namebytes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

namespace bb {

FileFacts fileFacts(const QString& path) {
    FileFacts f;
    if (path.isEmpty() || path.contains(QChar(0)))
        return f;
    struct statx stx {};
    const unsigned mask =
        STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_BTIME;
    if (::statx(AT_FDCWD, nameToBytes(path).constData(), 0, mask, &stx) != 0)
        return f;
    return factsFromStatx(stx);
}

bool localTimeOf(qint64 secondsSinceEpoch, std::tm& local) {
    const time_t t = time_t(secondsSinceEpoch);
    return localtime_r(&t, &local) != nullptr;
}

FileFacts factsFromStatx(const struct statx& stx) {
    FileFacts f;
    f.ok = true;
    f.isFolder = S_ISDIR(stx.stx_mode);
    f.length = qint64(stx.stx_size);
    f.modified = qint64(stx.stx_mtime.tv_sec);
    f.birthKnown = (stx.stx_mask & STATX_BTIME) != 0;
    f.created = f.birthKnown ? qint64(stx.stx_btime.tv_sec)
                             : std::min(f.modified, qint64(stx.stx_ctime.tv_sec));
    return f;
}

} // namespace bb
