// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The folders the listing benchmarks list: photos whose first 20 KB are what a camera writes
// (an Exif block with a thumbnail frame header, then the main one), the rest never read.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace listingtrees {

constexpr int kHeaderBytes = 20 * 1024;        // what the probe reads of a JPEG at most
constexpr off_t kPhotoBytes = 3 * 1024 * 1024; // a photo's length; the rest is never read
constexpr off_t kSmallPhotoBytes = 24 * 1024;  // so 100,000 of them stay small on disk

inline const QByteArray& photoHeader() {
    static const QByteArray bytes = [] {
        QByteArray b = QByteArray::fromHex("ffd8ffe1");
        b += QByteArray(kHeaderBytes - 64, '\x11');
        b += QByteArray::fromHex("ffc0001108007800a003012200021101031101");
        b += QByteArray::fromHex("ffc000110807a00a2003012200021101031101");
        b += QByteArray(kHeaderBytes - b.size(), '\x22');
        return b;
    }();
    return bytes;
}

inline void writePhoto(const std::string& path, off_t length) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        std::abort();
    const QByteArray& h = photoHeader();
    const qsizetype n = std::min<qsizetype>(h.size(), qsizetype(length));
    if (::write(fd, h.constData(), size_t(n)) != n || ::ftruncate(fd, length) != 0)
        std::abort();
    ::close(fd);
}

// `count` photos DSC00000.JPG ... in `folder`, made when missing.
inline void fill(const QString& folder, int count, off_t length) {
    const std::string base = QFile::encodeName(folder).toStdString();
    ::mkdir(base.c_str(), 0755);
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "/DSC%05d.JPG", i);
        writePhoto(base + name, length);
    }
}

// A card's worth: `rootPhotos` photos in `root` and 200 folders 000_Ordner ... of 50 each.
inline void cardTree(const QString& root, int rootPhotos) {
    fill(root, rootPhotos, kPhotoBytes);
    for (int i = 0; i < 200; ++i)
        fill(root + QStringLiteral("/%1_Ordner").arg(i, 3, 10, QLatin1Char('0')), 50, kPhotoBytes);
}

} // namespace listingtrees
