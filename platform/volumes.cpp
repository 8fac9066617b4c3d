// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/volumes.h"

#include "platform/mounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <pwd.h>
#include <unistd.h>

namespace bb {

namespace {

bool isUnder(const QString& path, const QString& root) {
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

QString userName() {
    const passwd* pw = getpwuid(getuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : qEnvironmentVariable("USER");
}

} // namespace

QVector<Volume> SystemVolumes::list() const {
    QByteArray table;
    QFile mountInfo(QStringLiteral("/proc/self/mountinfo"));
    if (mountInfo.open(QIODevice::ReadOnly))
        table = mountInfo.readAll(); // a proc file has no size; read to its end
    const QMutexLocker lock(&m_mutex);
    if (!table.isEmpty() && table == m_mountInfo)
        return m_volumes;
    QVector<MountEntry> mounts;
    for (const QByteArray& line : table.split('\n'))
        if (auto m = parseMountInfoLine(line))
            mounts.append(*m);
    QVector<Volume> out;
    for (const DrivePlace& place : drivePlaces(mounts, QDir::homePath(), userName())) {
        const QStorageInfo info(place.root);
        const QString volumeName = info.isValid() ? info.name() : QString();
        out.append(
            {place.root, driveLabel(place, volumeName, info.isValid() ? info.bytesTotal() : 0)});
    }
    m_mountInfo = table;
    m_volumes = out;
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
