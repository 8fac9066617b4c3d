// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mounts.h"

#include <QLocale>
#include <QSet>

#include <algorithm>

namespace bb {

namespace {

// mountinfo writes blank, tab, newline and backslash in names as \ and three octal digits.
QString unescaped(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = false;
            const int code = digits.toInt(&ok, 8);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromUtf8(out);
}

// Memory, kernel and packaging file systems: nothing a user keeps pictures on.
bool isSystemFileSystem(const QString& type) {
    static const QSet<QString> system = {QStringLiteral("proc"),
                                         QStringLiteral("sysfs"),
                                         QStringLiteral("devtmpfs"),
                                         QStringLiteral("devpts"),
                                         QStringLiteral("tmpfs"),
                                         QStringLiteral("ramfs"),
                                         QStringLiteral("overlay"),
                                         QStringLiteral("squashfs"),
                                         QStringLiteral("cgroup"),
                                         QStringLiteral("cgroup2"),
                                         QStringLiteral("pstore"),
                                         QStringLiteral("bpf"),
                                         QStringLiteral("tracefs"),
                                         QStringLiteral("debugfs"),
                                         QStringLiteral("securityfs"),
                                         QStringLiteral("mqueue"),
                                         QStringLiteral("hugetlbfs"),
                                         QStringLiteral("configfs"),
                                         QStringLiteral("fusectl"),
                                         QStringLiteral("binfmt_misc"),
                                         QStringLiteral("efivarfs"),
                                         QStringLiteral("rpc_pipefs"),
                                         QStringLiteral("nsfs"),
                                         QStringLiteral("nfsd"),
                                         QStringLiteral("selinuxfs"),
                                         QStringLiteral("fuse.portal"),
                                         QStringLiteral("fuse.gvfsd-fuse"),
                                         QStringLiteral("fuse.snapfuse"),
                                         QStringLiteral("fuse.lxcfs")};
    return system.contains(type);
}

bool isInside(const QString& path, const QString& folder) {
    return path.startsWith(folder + QLatin1Char('/'));
}

bool isAtOrInside(const QString& path, const QString& folder) {
    return path == folder || isInside(path, folder);
}

// A folder of a disk mounted a second time somewhere else. A btrfs subvolume also mounts a
// folder of its file system, but names it in its options.
bool isBindOfFolder(const MountEntry& m) {
    if (m.root == QLatin1String("/") || !m.source.startsWith(QLatin1String("/dev/")))
        return false;
    const QString subvol = QStringLiteral("subvol=") + m.root;
    for (const QString& option : m.superOptions.split(QLatin1Char(',')))
        if (option == subvol)
            return false;
    return true;
}

bool hasHiddenFolder(const QString& path) {
    return path.contains(QLatin1String("/."));
}

} // namespace

std::optional<MountEntry> parseMountInfoLine(const QByteArray& line) {
    // id parent major:minor root mount-point options [optional fields] - type source super-options
    const QList<QByteArray> f = line.trimmed().split(' ');
    const int dash = f.indexOf("-", 6);
    if (f.size() < 7 || dash < 0 || dash + 2 >= f.size())
        return std::nullopt;
    MountEntry m;
    m.device = QString::fromLatin1(f[2]);
    m.root = unescaped(f[3]);
    m.mountPoint = unescaped(f[4]);
    m.fsType = unescaped(f[dash + 1]);
    m.source = unescaped(f[dash + 2]);
    if (dash + 3 < f.size())
        m.superOptions = unescaped(f[dash + 3]);
    return m;
}

QVector<DrivePlace> drivePlaces(const QVector<MountEntry>& mounts, const QString& home,
                                const QString& user) {
    // A later mount on the same folder hides the earlier one.
    QVector<MountEntry> visible;
    for (const MountEntry& m : mounts) {
        auto same = std::find_if(visible.begin(), visible.end(),
                                 [&](const MountEntry& v) { return v.mountPoint == m.mountPoint; });
        if (same != visible.end())
            visible.erase(same);
        visible.append(m);
    }

    const QString userMedia = QStringLiteral("/run/media/") + user;
    const bool homeIsFolder = !home.isEmpty() && home != QLatin1String("/");
    auto wanted = [&](const QString& point) {
        return isAtOrInside(point, QStringLiteral("/media")) ||
               (!user.isEmpty() && isInside(point, userMedia)) ||
               isAtOrInside(point, QStringLiteral("/mnt")) ||
               (homeIsFolder && isInside(point, home));
    };

    QVector<DrivePlace> out;
    out.append({DrivePlace::Kind::Computer, QStringLiteral("/"), true});
    if (homeIsFolder)
        out.append({DrivePlace::Kind::Home, home, false});

    QSet<QString> seenVolumes; // device and folder: the same disk mounted twice counts once
    for (const MountEntry& m : visible)
        if (m.mountPoint == QLatin1String("/"))
            seenVolumes.insert(m.device + m.root);
    QVector<DrivePlace> volumes;
    for (const MountEntry& m : visible) {
        if (isSystemFileSystem(m.fsType) || isBindOfFolder(m))
            continue;
        if (homeIsFolder && m.mountPoint == home) {
            out[1].ownVolume = true;
            seenVolumes.insert(m.device + m.root);
            continue;
        }
        if (!wanted(m.mountPoint) || hasHiddenFolder(m.mountPoint))
            continue;
        if (seenVolumes.contains(m.device + m.root))
            continue;
        seenVolumes.insert(m.device + m.root);
        volumes.append({DrivePlace::Kind::Volume, m.mountPoint, true});
    }
    std::sort(volumes.begin(), volumes.end(),
              [](const DrivePlace& a, const DrivePlace& b) { return a.root < b.root; });
    out += volumes;
    return out;
}

QString driveLabel(const DrivePlace& place, const QString& volumeName, qint64 bytesTotal) {
    QString name;
    switch (place.kind) {
    case DrivePlace::Kind::Computer:
        name = QStringLiteral("Computer");
        break;
    case DrivePlace::Kind::Home:
        name = QStringLiteral("Persönlicher Ordner");
        break;
    case DrivePlace::Kind::Volume:
        name = volumeName.isEmpty() ? place.root.section(QLatin1Char('/'), -1) : volumeName;
        break;
    }
    if (bytesTotal <= 0 || !place.ownVolume)
        return name;
    // Decimal units, as cards and disks are sold: a 32 GB card reads 31,9 GB.
    return name + QStringLiteral(" (") +
           QLocale(QLocale::German).formattedDataSize(bytesTotal, 1, QLocale::DataSizeSIFormat) +
           QLatin1Char(')');
}

} // namespace bb
