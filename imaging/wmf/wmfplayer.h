// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace bb::wmf {

// Bounds that keep a hostile metafile from exhausting memory or time.
struct Limits {
    int maxSide = 16384;                   // pixels a side of the rendered image
    qint64 maxPixels = 64LL * 1000 * 1000; // pixels of the rendered image
    qint64 maxRecords = 5'000'000;         // records played
    int maxMilliseconds = 5000;            // playback time
    int maxObjects = 65535;                // object table entries
    // Bytes the rendered image and every image made while playing (bitmaps and their mirrored
    // copies, patterns) may take together: the loader's decode budget.
    qint64 maxBytes = 400LL * 1024 * 1024;
};

// True when the bytes start like a Windows metafile (placeable key or a plain header).
bool looksLikeWmf(const QByteArray& head);

// The picture's natural size in pixels (placeable: bounding box at 96 dpi; otherwise the
// window extent, or a default), capped by `limits`; an invalid size when it is no metafile.
QSize naturalSize(const QByteArray& data, const Limits& limits = {});

// Plays the metafile into an ARGB32 image. `targetSize` invalid: the natural size; otherwise the
// picture is drawn straight at that size (a vector picture scales without loss). Returns a null
// image when the data is no metafile; a damaged file gives what was drawn up to the damage.
QImage render(const QByteArray& data, QSize targetSize = {}, const Limits& limits = {});

// Why a playback ended.
enum class Stop {
    End,         // the end-of-file record
    Truncated,   // the bytes ended without an end-of-file record
    Damaged,     // a record size below the record head (0, 1 or 2 words) or past the end
    RecordLimit, // more records than Limits::maxRecords
    TimeLimit,   // longer than Limits::maxMilliseconds, finding the frame included
    NoMetafile,  // no metafile header
};

struct PlayResult {
    QImage image; // as render() gives it
    Stop stop = Stop::NoMetafile;
    qint64 records = 0;     // records played, the end-of-file record not counted
    bool checksumOk = true; // placeable header checksum; a wrong one is tolerated
};

// render() with an account of how the playback went.
PlayResult play(const QByteArray& data, QSize targetSize = {}, const Limits& limits = {});

} // namespace bb::wmf
