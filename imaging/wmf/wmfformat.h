// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Byte-level view of a Windows metafile: record numbers, bounded little-endian reads and the
// record walk. Everything here reads through checked offsets, so no value taken from the file
// can move a read outside the bytes present.

#include "imaging/wmf/wmfplayer.h"

#include <QByteArray>
#include <QtGlobal>

namespace bb::wmf {

namespace fn {
// Record functions as they appear in the file.
enum : quint16 {
    Eof = 0x0000,
    RealizePalette = 0x0035,
    SetPalEntries = 0x0037,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetRop2 = 0x0104,
    SetRelAbs = 0x0105,
    SetPolyFillMode = 0x0106,
    SetStretchBltMode = 0x0107,
    SetTextCharExtra = 0x0108,
    RestoreDc = 0x0127,
    SelectClipRegion = 0x012C,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    DibCreatePatternBrush = 0x0142,
    DeleteObject = 0x01F0,
    CreatePatternBrush = 0x01F9,
    SaveDc = 0x001E,
    SetBkColor = 0x0201,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D,
    SetViewportExt = 0x020E,
    OffsetWindowOrg = 0x020F,
    OffsetViewportOrg = 0x0211,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    OffsetClipRgn = 0x0220,
    FillRegion = 0x0228,
    SelectPalette = 0x0234,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    CreatePalette = 0x00F7,
    Polygon = 0x0324,
    Polyline = 0x0325,
    ScaleWindowExt = 0x0410,
    ScaleViewportExt = 0x0412,
    ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416,
    Ellipse = 0x0418,
    Rectangle = 0x041B,
    SetPixel = 0x041F,
    FrameRegion = 0x0429,
    InvertRegion = 0x012A,
    PaintRegion = 0x012B,
    TextOut = 0x0521,
    PolyPolygon = 0x0538,
    RoundRect = 0x061C,
    PatBlt = 0x061D,
    CreateRegion = 0x06FF,
    Arc = 0x0817,
    Pie = 0x081A,
    Chord = 0x0830,
    DibBitBlt = 0x0940,
    ExtTextOut = 0x0A32,
    DibStretchBlt = 0x0B41,
    StretchDib = 0x0F43,
};
} // namespace fn

// Logical units an inch of the metric mapping modes; 0 for the others.
inline double metricUnitsPerInch(int mapMode) {
    switch (mapMode) {
    case 2:
        return 254; // 0.1 mm
    case 3:
        return 2540; // 0.01 mm
    case 4:
        return 100; // 0.01 inch
    case 5:
        return 1000; // 0.001 inch
    case 6:
        return 1440; // twips
    default:
        return 0;
    }
}

// Little-endian reads at a byte offset; out-of-range reads give 0.
class Bytes {
public:
    Bytes() = default;
    Bytes(const uchar* data, qint64 size) : m_data(data), m_size(size > 0 ? size : 0) {}
    explicit Bytes(const QByteArray& a)
        : Bytes(reinterpret_cast<const uchar*>(a.constData()), a.size()) {}

    qint64 size() const { return m_size; }
    const uchar* data() const { return m_data; }
    bool has(qint64 offset, qint64 count) const {
        return offset >= 0 && count >= 0 && offset <= m_size && count <= m_size - offset;
    }
    quint8 u8(qint64 o) const { return has(o, 1) ? m_data[o] : 0; }
    quint16 u16(qint64 o) const {
        return has(o, 2) ? quint16(m_data[o] | (m_data[o + 1] << 8)) : 0;
    }
    qint16 s16(qint64 o) const { return qint16(u16(o)); }
    quint32 u32(qint64 o) const { return quint32(u16(o)) | (quint32(u16(o + 2)) << 16); }
    qint32 s32(qint64 o) const { return qint32(u32(o)); }
    // A view of `count` bytes from `offset`, clipped to what is present.
    Bytes mid(qint64 offset, qint64 count = -1) const {
        if (offset < 0 || offset > m_size)
            return {};
        const qint64 rest = m_size - offset;
        return Bytes(m_data + offset, count < 0 || count > rest ? rest : count);
    }

private:
    const uchar* m_data = nullptr;
    qint64 m_size = 0;
};

// One record: its function and its parameters (the bytes after the 6-byte record head).
struct Record {
    quint16 function = 0;
    Bytes params;

    qint64 words() const { return params.size() / 2; }
    bool hasWords(qint64 n) const { return words() >= n; }
    qint16 s(qint64 word) const { return params.s16(word * 2); }
    quint16 u(qint64 word) const { return params.u16(word * 2); }
    quint32 u32(qint64 word) const { return params.u32(word * 2); }
};

// Walks the records after the header. Sizes are in 16-bit words as the format counts them.
class RecordWalk {
public:
    RecordWalk(Bytes file, qint64 offset) : m_file(file), m_offset(offset) {}

    // The next record, or false with stop() set.
    bool next(Record& r) {
        if (!m_file.has(m_offset, 6)) {
            m_stop = Stop::Truncated;
            return false;
        }
        const qint64 words = m_file.u32(m_offset);
        r.function = m_file.u16(m_offset + 4);
        if (r.function == fn::Eof && words >= 3) {
            m_stop = Stop::End;
            return false;
        }
        // A record must at least hold its own size and function (3 words).
        const qint64 bytes = words * 2;
        if (words < 3 || !m_file.has(m_offset, bytes)) {
            m_stop = Stop::Damaged;
            return false;
        }
        r.params = m_file.mid(m_offset + 6, bytes - 6);
        m_offset += bytes;
        return true;
    }
    Stop stop() const { return m_stop; }

private:
    Bytes m_file;
    qint64 m_offset;
    Stop m_stop = Stop::End;
};

} // namespace bb::wmf
