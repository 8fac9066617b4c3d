// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/trash.h"

#include "platform/files/existence.h"
#include "platform/files/namebytes.h"

#include <QDir>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace bb {

using namespace files;

namespace {

constexpr char kInfoSuffix[] = ".trashinfo";
constexpr int kInfoSuffixBytes = int(sizeof(kInfoSuffix)) - 1;
// Names tried in one Trash before giving up: "Urlaub.jpg", "Urlaub.2.jpg", ...
constexpr int kMaxTrashNames = 10000;

// A folder descriptor that closes itself.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(Fd&& o) noexcept : m_fd(o.m_fd) { o.m_fd = -1; }
    Fd& operator=(Fd&& o) noexcept {
        std::swap(m_fd, o.m_fd);
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool ok() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The Trash chosen for a file: its folder, open, with files/ and info/ open beside it.
struct OpenTrash {
    QByteArray folder;
    QByteArray top; // the volume's top folder the Path= is relative to; empty for the home Trash
    Fd files;
    Fd info;
    int error = 0;
};

// Opens `name` under `parent` as a folder of ours, making it (mode 0700) when missing. A link, a
// file, or a folder of another user is no Trash of ours. Sets errno on failure.
Fd openOwnFolder(int parent, const char* name) {
    if (::mkdirat(parent, name, 0700) != 0 && errno != EEXIST)
        return Fd();
    Fd fd(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (fd.ok() && (::fstat(fd.get(), &st) != 0 || st.st_uid != ::getuid())) {
        errno = EACCES;
        return Fd();
    }
    return fd;
}

// Makes `path` and the folders above it (mode 0700, as the XDG folders are made).
bool makeFolders(const QByteArray& path) {
    struct stat st {};
    if (::stat(path.constData(), &st) == 0) {
        errno = ENOTDIR;
        return S_ISDIR(st.st_mode);
    }
    const int cut = int(path.lastIndexOf('/'));
    if (cut > 0 && !makeFolders(path.left(cut)))
        return false;
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
}

// The volume of the nearest existing folder on the way to `path`.
bool volumeOf(QByteArray path, dev_t& dev) {
    struct stat st {};
    while (::stat(path.constData(), &st) != 0) {
        const int cut = int(path.lastIndexOf('/'));
        if (cut <= 0) {
            path = "/";
            if (::stat("/", &st) != 0)
                return false;
            break;
        }
        path.truncate(cut);
    }
    dev = st.st_dev;
    return true;
}

// The top folder of the volume `dev` that holds the folder `real` (a resolved path).
QByteArray volumeTop(QByteArray real, dev_t dev) {
    struct stat st {};
    while (real.size() > 1) {
        const int cut = int(real.lastIndexOf('/'));
        const QByteArray parent = cut <= 0 ? QByteArray("/") : real.left(cut);
        if (::stat(parent.constData(), &st) != 0 || st.st_dev != dev)
            break;
        real = parent;
    }
    return real;
}

// files/ and info/ of the Trash open in `trash`, on the volume `dev`.
void openParts(OpenTrash& t, const Fd& trash, dev_t dev) {
    if (!trash.ok()) {
        t.error = errno;
        return;
    }
    t.files = openOwnFolder(trash.get(), "files");
    t.info = t.files.ok() ? openOwnFolder(trash.get(), "info") : Fd();
    struct stat st {};
    if (!t.info.ok())
        t.error = errno;
    else if (::fstat(t.files.get(), &st) != 0 || st.st_dev != dev)
        t.error = EXDEV; // a Trash on another volume would need a copy
}

// The Trash for a file on volume `dev` in the resolved folder `real`.
OpenTrash findTrash(const QByteArray& real, dev_t dev) {
    OpenTrash t;
    const QByteArray home = nameToBytes(homeTrashFolder());
    dev_t homeDev = 0;
    if (volumeOf(home, homeDev) && homeDev == dev) {
        const int cut = int(home.lastIndexOf('/'));
        if (!makeFolders(home.left(cut))) {
            t.error = errno;
            return t;
        }
        Fd base(::open(home.left(cut).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        t.folder = home;
        openParts(t, base.ok() ? openOwnFolder(base.get(), "Trash") : Fd(), dev);
        return t;
    }
    t.top = volumeTop(real, dev);
    Fd top(::open(t.top.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const QByteArray uid = QByteArray::number(::getuid());
    const QByteArray prefix = t.top.endsWith('/') ? t.top : t.top + '/';
    struct stat st {};
    // The administrator's shared ".Trash" counts only with its sticky bit and not as a link.
    if (top.ok() && ::fstatat(top.get(), ".Trash", &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        Fd shared(::openat(top.get(), ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (shared.ok()) {
            t.folder = prefix + ".Trash/" + uid;
            openParts(t, openOwnFolder(shared.get(), uid.constData()), dev);
            if (t.error == 0)
                return t;
        }
    }
    t.error = 0;
    t.folder = prefix + ".Trash-" + uid;
    openParts(t, top.ok() ? openOwnFolder(top.get(), (".Trash-" + uid).constData()) : Fd(), dev);
    return t;
}

// The k-th name tried for `name` in a Trash: the name itself, then "stem.k.ext", cut to leave
// room for ".trashinfo" within a name's 255 bytes.
QByteArray trashName(const QByteArray& name, int k) {
    int dot = int(name.lastIndexOf('.'));
    if (dot <= 0)
        dot = int(name.size());
    QByteArray stem = name.left(dot);
    const QByteArray tail = (k > 1 ? "." + QByteArray::number(k) : QByteArray()) + name.mid(dot);
    const int room = kMaxNameBytes - kInfoSuffixBytes - int(tail.size());
    if (stem.size() > room) {
        stem.truncate(qMax(room, 1));
        // Not in the middle of a UTF-8 sequence.
        while (stem.size() > 1 && (quint8(stem.back()) & 0xC0) == 0x80)
            stem.chop(1);
        if (stem.size() > 1 && quint8(stem.back()) >= 0xC0)
            stem.chop(1);
    }
    return stem + tail;
}

int renameNoReplaceAt(const char* from, int toDir, const char* to) {
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, AT_FDCWD, from, toDir, to, 1 /* RENAME_NOREPLACE */) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
#endif
    // A file system without the flag: a hard link fails on a taken name.
    if (::linkat(AT_FDCWD, from, toDir, to, 0) != 0)
        return errno == EPERM || errno == EOPNOTSUPP ? EXDEV : errno;
    if (::unlink(from) != 0) {
        const int e = errno;
        ::unlinkat(toDir, to, 0);
        return e;
    }
    return 0;
}

// Writes the .trashinfo under a free name, then renames the file beside it. Returns 0 or errno;
// `noTrash` tells a failure of the Trash from one of the file.
int moveInto(OpenTrash& t, const QByteArray& from, const QByteArray& name,
             const QByteArray& pathValue, QByteArray& chosen, bool& noTrash) {
    const QByteArray text = trashInfoText(pathValue, QDateTime::currentDateTime());
    for (int k = 1; k <= kMaxTrashNames; ++k) {
        chosen = trashName(name, k);
        const QByteArray infoName = chosen + kInfoSuffix;
        const int fd = ::openat(t.info.get(), infoName.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        noTrash = true;
        if (fd < 0)
            return errno;
        const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
        const int writeError = errno;
        if (::close(fd) != 0 || !written) {
            ::unlinkat(t.info.get(), infoName.constData(), 0);
            return written ? EIO : writeError;
        }
        const int e = renameNoReplaceAt(from.constData(), t.files.get(), chosen.constData());
        if (e != 0)
            ::unlinkat(t.info.get(), infoName.constData(), 0);
        if (e == EEXIST)
            continue; // a file in files/ without its .trashinfo: take the next name
        noTrash = e == EXDEV;
        return e;
    }
    noTrash = true;
    return EEXIST;
}

} // namespace

TrashResult FileOps::moveToTrash(const QString& path) {
    return moveFileToTrash(path);
}

FileResult FileOps::restoreFromTrash(const TrashedFile& trashed) {
    return bb::restoreFromTrash(trashed);
}

QString TrashedFile::filesPath() const {
    return trashFolder + QStringLiteral("/files/") + trashName;
}

QString TrashedFile::infoPath() const {
    return trashFolder + QStringLiteral("/info/") + trashName + QLatin1String(kInfoSuffix);
}

QString homeTrashFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base) + QStringLiteral("/Trash");
}

QByteArray trashInfoText(const QByteArray& path, const QDateTime& deleted) {
    return "[Trash Info]\nPath=" + path.toPercentEncoding("/") +
           "\nDeletionDate=" + deleted.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() +
           '\n';
}

TrashResult moveFileToTrash(const QString& path) {
    TrashResult r;
    const SplitPath split = splitPath(path);
    const QByteArray from = nameToBytes(path);
    struct stat st {};
    char real[PATH_MAX];
    if (path.isEmpty() || path.contains(QChar(0)) || split.name.isEmpty()) {
        r.result = failure(QStringLiteral("Der Pfad enthält ein Steuerzeichen."),
                           RuntimeError::BadFileNameOrNumber);
        return r;
    }
    if (::lstat(from.constData(), &st) != 0) {
        r.result = fromErrno(errno);
        return r;
    }
    if (S_ISDIR(st.st_mode) || ::realpath(folderBytes(split.folder).constData(), real) == nullptr) {
        r.result = fromErrno(S_ISDIR(st.st_mode) ? EISDIR : errno);
        return r;
    }
    const QByteArray folderReal(real);
    const QByteArray name = nameToBytes(split.name);
    OpenTrash t = findTrash(folderReal, st.st_dev);
    if (t.error != 0) {
        // A read-only volume takes no deletion at all, so deleting for good is no way out.
        r.noTrash = t.error != EROFS;
        r.result = fromErrno(t.error);
        return r;
    }
    QByteArray full = (folderReal == "/" ? QByteArray() : folderReal) + '/' + name;
    if (!t.top.isEmpty())
        full = full.mid(t.top == "/" ? 1 : t.top.size() + 1); // relative to the volume
    // Counted by the existence cache as it counts: a link by what it leads to.
    struct stat target {};
    const bool counted = !isHiddenName(split.name) && ::stat(from.constData(), &target) == 0 &&
                         S_ISREG(target.st_mode);
    CacheUpdate cache(split.folder);
    QByteArray chosen;
    const int e = moveInto(t, from, name, full, chosen, r.noTrash);
    if (e == 0 && counted)
        cache.removed(split.name);
    cache.commit(e == 0);
    if (e != 0) {
        r.result = fromErrno(e);
        return r;
    }
    r.trashed = {path, nameFromBytes(t.folder), nameFromBytes(chosen)};
    return r;
}

FileResult restoreFromTrash(const TrashedFile& trashed) {
    const SplitPath split = splitPath(trashed.originalPath);
    const QByteArray from = nameToBytes(trashed.filesPath());
    struct stat st {};
    if (::lstat(from.constData(), &st) != 0)
        return failure(QStringLiteral("Die Datei ist nicht mehr im Papierkorb."),
                       RuntimeError::FileNotFound);
    const QByteArray to = nameToBytes(trashed.originalPath);
    if (existingSpellings(split.folder, split.name) > 0 || ::lstat(to.constData(), &st) == 0)
        return fromErrno(EEXIST);
    CacheUpdate cache(split.folder);
    const int e = renameNoReplaceAt(from.constData(), AT_FDCWD, to.constData());
    if (e != 0) {
        cache.commit(false);
        // The file is in the Trash, so a missing name is the folder it came from.
        return fromErrno(e == ENOENT ? ENOTDIR : e);
    }
    if (!isHiddenName(split.name) && ::stat(to.constData(), &st) == 0 && S_ISREG(st.st_mode))
        cache.added(split.name);
    cache.commit(true);
    // The file is back; a .trashinfo left over would only show a ghost in the file manager.
    ::unlink(nameToBytes(trashed.infoPath()).constData());
    return FileResult::success();
}

} // namespace bb
