// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>

namespace bb {

// What the header probe found for one file.
struct ProbeResult {
    QString ext;            // `dateityp`: the lower-cased "Ext" part of the path
    bool sizeFound = false; // false: the caller keeps the `bildbreite` / `bildhoehe` it had
    qint64 width = 0;       // in pixels; never negative
    qint64 height = 0;      // in pixels; never negative
    QString sizes;          // " 640 x 480", JPEG frames joined by " /"; empty when none
    QString suffix;         // " (" + ext + ":" + sizes + ")", appended to the status line
};

// Bytes to read from the start of a file of `fileLength` bytes before probing it: 11 for "ico"
// and "gif", 31 for "bmp", min(length, 20000) + 1 for "jpg" (so at most 20001), 0 for any other
// extension, which is not read at all.
int probeByteCount(const QString& extLower, qint64 fileLength);

// Sizes from the bytes read from the start of a file, `bytesRead` holding only what the file
// gave (a short file gives fewer). `extLower` is compared exactly.
//   ico: byte 6 × byte 7 (0 stands for 256 in the format and is shown as 0)
//   bmp: the 32-bit little-endian fields at 18 and 22, as absolute values, so a top-down bitmap
//        shows its true height; an OS/2 core header (size 12) has 16-bit fields at 18 and 20
//   gif: 16-bit little-endian unsigned at 6 and 8
//   jpg: every FF C0..C3 at p with p + 8 inside the bytes read, in order; the last one is the size
// Positions past the end of a short ico/bmp/gif read count as 0.
ProbeResult probeHeader(const QString& extLower, QByteArrayView bytesRead);

// The size probeHeader() finds, without its texts, for a caller that probes many files and shows
// none of them.
struct ProbedSize {
    bool found = false; // as ProbeResult::sizeFound
    qint64 width = 0;
    qint64 height = 0;
};
ProbedSize probeHeaderSize(const QString& extLower, QByteArrayView bytesRead);

// The most bytes any probe reads: the JPEG scan's.
constexpr int kMaxProbeBytes = 20001;

// `dateityp` of a path: its lower-cased "Ext" part. `separator` is the folder separator the
// path is written with.
QString probeExtension(const QString& path, QChar separator);

// Bytes to read from the start of a file with this extension before probing it, without knowing
// its length: up to kMaxProbeBytes for "jpg", 0 for an extension that is not read at all.
int probeReadSize(const QString& extLower);

// What a file that cannot be opened or read gives: the suffix with no sizes, `sizeFound` false.
ProbeResult probeUnreadable(const QString& extLower);

} // namespace bb
