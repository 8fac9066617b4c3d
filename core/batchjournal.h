// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QVector>

namespace bb {

// The run journal of a batch rename, as bytes: what a run did to which names, written as it
// goes, so that a run cut off by a crash can still be undone after a restart.
//
// A file is the magic "BBSTAPEL", a version (two bytes, little-endian) and records. Every record
// is a type byte, the payload's length (four bytes, little-endian), the payload and a CRC-16
// (ISO 3309, two bytes) over type, length and payload. Texts in a payload are length-prefixed
// bytes. The records:
//   'S' start:   start time (ms since the epoch, 8 bytes), the run's file count (4), the folder
//   'R' rename:  old name, new name (names without folder); written just before the rename
//   'X' the rename of the 'R' just before did not happen
//   'E' the run ended
//   'V' Undo reverted rename number i (4 bytes, counted over the 'R' records that happened)
//   'K' asked at start-up whether to undo a cut-off run, the user kept it for Undo
// An 'R' happened unless an 'X' follows it; an 'R' that ends the file is undecided (the run was
// cut off around its rename) and has to be asked of the disk.
namespace journal {

inline constexpr int kVersion = 1;

QByteArray start(qint64 startMs, int files, const QByteArray& folder);
QByteArray rename(const QByteArray& from, const QByteArray& to);
QByteArray notDone();
QByteArray end();
QByteArray reverted(int index);
QByteArray kept();

struct Rename {
    QByteArray from;
    QByteArray to;
    bool reverted = false;
};

struct Contents {
    bool damaged = false; // not a journal of ours, or a record inside it is broken
    qint64 startMs = 0;
    int files = 0;           // how many files the run set out to rename
    QByteArray folder;       // the folder's bytes
    QVector<Rename> renames; // the renames that happened, in the run's order
    // The run's last rename, written down before it was tried; whether it happened is not
    // recorded. Empty `from` when there is none.
    Rename undecided;
    bool ended = false; // the run's end mark is there
    bool kept = false;  // the start-up question was answered with "keep"
    qint64 length = 0;  // bytes up to the end of the last whole record
    // Renames not reverted yet, counting an undecided one as not done.
    int pending() const;
};

// Reads a journal. A torn last record (cut off by the system, or followed only by zero bytes
// as some file systems leave after a power cut) ends the journal there; anything else that does
// not read is damage.
Contents parse(const QByteArray& bytes);

} // namespace journal
} // namespace bb
