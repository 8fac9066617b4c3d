#include "platform/volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>

namespace bb {

namespace {

// Kernel and container file systems that no user thinks of as a drive.
bool isPseudoFileSystem(const QByteArray& type) {
    static const QSet<QByteArray> pseudo = {
        "proc",       "sysfs",    "devtmpfs", "devpts",   "cgroup",          "cgroup2",
        "pstore",     "bpf",      "tracefs",  "debugfs",  "securityfs",      "mqueue",
        "hugetlbfs",  "configfs", "fusectl",  "autofs",   "binfmt_misc",     "efivarfs",
        "rpc_pipefs", "nsfs",     "ramfs",    "squashfs", "overlay_internal"};
    return pseudo.contains(type);
}

bool isUnder(const QString& path, const QString& root) {
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

} // namespace

QVector<Volume> SystemVolumes::list() const {
    QVector<Volume> out;
    QSet<QString> seen;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        if (!info.isValid() || isPseudoFileSystem(info.fileSystemType()))
            continue;
        const QString root = info.rootPath();
        if (root.startsWith(QLatin1String("/proc")) || root.startsWith(QLatin1String("/sys")) ||
            root.startsWith(QLatin1String("/dev")) || root.startsWith(QLatin1String("/run")) ||
            seen.contains(root))
            continue;
        seen.insert(root);
        QString name = info.displayName();
        if (name == root)
            name = QString::fromLocal8Bit(info.device());
        out.append({root, name});
    }
    if (!seen.contains(QStringLiteral("/")))
        out.append({QStringLiteral("/"), QStringLiteral("System")});
    std::sort(out.begin(), out.end(),
              [](const Volume& a, const Volume& b) { return a.root < b.root; });
    return out;
}

bool SystemVolumes::isReady(const QString& root) const {
    const QFileInfo fi(root);
    return fi.isDir() && fi.isReadable() && QDir(root).isReadable();
}

int volumeIndexOf(const QVector<Volume>& volumes, const QString& path) {
    int best = -1;
    for (int i = 0; i < volumes.size(); ++i) {
        if (isUnder(path, volumes[i].root) &&
            (best < 0 || volumes[i].root.size() > volumes[best].root.size()))
            best = i;
    }
    return best;
}

} // namespace bb
