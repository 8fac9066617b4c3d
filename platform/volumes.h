// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QVector>

namespace bb {

// A drive: on Linux a place a user keeps pictures (the root, the home folder, a mounted
// volume), named by its folder.
struct Volume {
    QString root; // "/", "/home/anna" or "/media/anna/FOTOS"
    QString name; // what the drive selector shows: "FOTOS (31,9 GB)"
};

// The drives of this system. Behind an interface so a test can offer a drive without a medium.
class Volumes {
public:
    virtual ~Volumes() = default;
    virtual QVector<Volume> list() const = 0;
    // Whether the drive can be read now (a medium is in, its root can be listed).
    virtual bool isReady(const QString& root) const = 0;
};

class SystemVolumes : public Volumes {
public:
    QVector<Volume> list() const override;
    bool isReady(const QString& root) const override;

private:
    // The last list and the mount table it was made from: while the table is the same, so are
    // the volumes, and their names and sizes need not be asked for again (start-up and every
    // folder change ask several times).
    mutable QMutex m_mutex;
    mutable QByteArray m_mountInfo;
    mutable QVector<Volume> m_volumes;
};

// The drive a path lies on: the volume whose root is the longest leading folder of the path.
int volumeIndexOf(const QVector<Volume>& volumes, const QString& path);

} // namespace bb
