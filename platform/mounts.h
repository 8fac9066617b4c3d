// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

namespace bb {

// One line of /proc/self/mountinfo, the fields the drive list needs.
struct MountEntry {
    QString device;       // "8:17", the file system's device number
    QString mountPoint;   // "/media/anna/FOTOS"
    QString root;         // the folder of the file system that is mounted there: "/" unless bind
    QString fsType;       // "vfat", "tmpfs", "fuse.sshfs"
    QString source;       // "/dev/sdb1"
    QString superOptions; // "rw,subvol=/@home"
};

// Parses one mountinfo line; nothing for a line that is not one. Octal escapes (\040 for a
// blank) are undone.
std::optional<MountEntry> parseMountInfoLine(const QByteArray& line);

// A place a user keeps pictures: the root, the home folder, or a mounted volume.
struct DrivePlace {
    enum class Kind { Computer, Home, Volume };
    Kind kind = Kind::Volume;
    QString root;
    bool ownVolume = true; // false for a home folder that lies on another volume
};

// The places of the drive list, from the mounts in their order of mounting: the root first,
// then the home folder, then the volumes under /media, /run/media/<user>, /mnt and the home
// folder, sorted by folder. System and pseudo file systems, /boot, memory file systems, bind
// and overlay mounts and snap images are left out.
QVector<DrivePlace> drivePlaces(const QVector<MountEntry>& mounts, const QString& home,
                                const QString& user);

// "FOTOS (31,9 GB)": the volume name, else the folder's name, and the size in decimal units.
// The root reads "Computer", the home folder "Persönlicher Ordner"; a size of 0 (unknown) and a
// home folder on another volume show no size.
QString driveLabel(const DrivePlace& place, const QString& volumeName, qint64 bytesTotal);

} // namespace bb
