// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/batchjournal.h"

#include <QtEndian>

#include <algorithm>

namespace bb::journal {

namespace {

const QByteArray kMagic = QByteArrayLiteral("BBSTAPEL");
constexpr int kRecordHead = 5; // type + length
constexpr int kRecordTail = 2; // checksum

void put32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void putText(QByteArray& out, const QByteArray& text) {
    put32(out, quint32(text.size()));
    out.append(text);
}

QByteArray record(char type, const QByteArray& payload) {
    QByteArray out;
    out.reserve(kRecordHead + payload.size() + kRecordTail);
    out.append(type);
    put32(out, quint32(payload.size()));
    out.append(payload);
    char sum[2];
    qToLittleEndian(qChecksum(out, Qt::ChecksumIso3309), sum);
    out.append(sum, 2);
    return out;
}

// Reads a payload's fields in order; any read past the end marks it bad.
struct Reader {
    QByteArrayView bytes;
    qsizetype at = 0;
    bool bad = false;

    quint32 u32() {
        if (bad || bytes.size() - at < 4) {
            bad = true;
            return 0;
        }
        const quint32 v = qFromLittleEndian<quint32>(bytes.constData() + at);
        at += 4;
        return v;
    }
    qint64 i64() {
        const quint64 low = u32();
        const quint64 high = u32();
        return qint64(low | (high << 32));
    }
    QByteArray text() {
        const quint32 n = u32();
        if (bad || quint64(bytes.size() - at) < n) {
            bad = true;
            return {};
        }
        const QByteArray t = bytes.sliced(at, n).toByteArray();
        at += n;
        return t;
    }
    bool done() const { return !bad && at == bytes.size(); }
};

bool onlyZeros(const QByteArray& bytes, qsizetype from) {
    return std::all_of(bytes.cbegin() + from, bytes.cend(), [](char c) { return c == 0; });
}

// Applies one record; false when it makes no sense where it stands.
bool apply(Contents& c, char type, QByteArrayView payload, bool first) {
    Reader r{payload};
    if (first != (type == 'S'))
        return false;
    if (type != 'X' && !c.undecided.from.isEmpty()) {
        // Any record after a rename but "not done" says it happened.
        c.renames.append(c.undecided);
        c.undecided = {};
    }
    switch (type) {
    case 'S':
        c.startMs = r.i64();
        c.files = int(r.u32());
        c.folder = r.text();
        return r.done() && !c.folder.isEmpty() && c.files >= 0;
    case 'R':
        c.undecided.from = r.text();
        c.undecided.to = r.text();
        return r.done() && !c.undecided.from.isEmpty() && !c.undecided.to.isEmpty() && !c.ended;
    case 'X':
        if (c.undecided.from.isEmpty())
            return false;
        c.undecided = {};
        return r.done();
    case 'E':
        c.ended = true;
        return r.done();
    case 'V': {
        const quint32 i = r.u32();
        if (!r.done() || i >= quint32(c.renames.size()))
            return false;
        c.renames[int(i)].reverted = true;
        return true;
    }
    case 'K':
        c.kept = true;
        return r.done();
    }
    return false;
}

} // namespace

QByteArray start(qint64 startMs, int files, const QByteArray& folder) {
    QByteArray payload;
    put32(payload, quint32(quint64(startMs) & 0xffffffffu));
    put32(payload, quint32(quint64(startMs) >> 32));
    put32(payload, quint32(files));
    putText(payload, folder);
    QByteArray out = kMagic;
    out.append(char(kVersion & 0xff));
    out.append(char(kVersion >> 8));
    return out + record('S', payload);
}

QByteArray rename(const QByteArray& from, const QByteArray& to) {
    QByteArray payload;
    payload.reserve(8 + from.size() + to.size());
    putText(payload, from);
    putText(payload, to);
    return record('R', payload);
}

QByteArray notDone() {
    return record('X', {});
}

QByteArray end() {
    return record('E', {});
}

QByteArray reverted(int index) {
    QByteArray payload;
    put32(payload, quint32(index));
    return record('V', payload);
}

QByteArray kept() {
    return record('K', {});
}

int Contents::pending() const {
    return int(std::count_if(renames.cbegin(), renames.cend(),
                             [](const Rename& r) { return !r.reverted; }));
}

Contents parse(const QByteArray& bytes) {
    Contents c;
    const qsizetype headLength = kMagic.size() + 2;
    if (!bytes.startsWith(kMagic) || bytes.size() < headLength ||
        qFromLittleEndian<quint16>(bytes.constData() + kMagic.size()) != kVersion) {
        c.damaged = true;
        return c;
    }
    qsizetype at = headLength;
    bool first = true;
    while (at < bytes.size()) {
        const qsizetype left = bytes.size() - at;
        const quint32 length =
            left >= kRecordHead ? qFromLittleEndian<quint32>(bytes.constData() + at + 1) : 0;
        const bool whole =
            left >= kRecordHead && quint64(left) >= kRecordHead + quint64(length) + kRecordTail;
        const qsizetype size = kRecordHead + qsizetype(length) + kRecordTail;
        const bool sound =
            whole && qFromLittleEndian<quint16>(bytes.constData() + at + size - kRecordTail) ==
                         qChecksum(QByteArrayView(bytes.constData() + at, size - kRecordTail),
                                   Qt::ChecksumIso3309);
        if (!sound) {
            // A record the system did not finish writing ends the journal; one that is followed
            // by more records was written whole once, so it is damage.
            if (!whole || onlyZeros(bytes, at + size))
                break;
            c.damaged = true;
            return c;
        }
        if (!apply(c, bytes.at(at), QByteArrayView(bytes).sliced(at + kRecordHead, length),
                   first)) {
            c.damaged = true;
            return c;
        }
        first = false;
        at += size;
        c.length = at;
    }
    // Without its start record nothing in it can be acted on.
    c.damaged = first;
    return c;
}

} // namespace bb::journal
