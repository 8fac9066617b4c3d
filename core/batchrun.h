// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/newname.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace bb {

// A file a pass lists: its name without folder, its modification time and, when the options ask
// for the capture date, its EXIF capture time, both as Zeitstempeltext ("" when it has none).
struct BatchFile {
    QString name;
    QString zeitstempel;
    QString capture;
};

// What a batch run needs of its folder. The run works on the real folder; the plan works on a
// PlannedFolder, a copy in memory, through the same runBatch(), so the plan shows exactly what
// the run will do.
class BatchFolder {
public:
    virtual ~BatchFolder() = default;
    // The files of one type (an extension without its dot, "jpg"), in listing order; with
    // `capture` each with its EXIF capture time.
    virtual QVector<BatchFile> list(const QString& type, bool capture) = 0;
    // Every pass is listed; `files` of them are to be renamed.
    virtual void runStarts(int files) { (void)files; }
    // A file of this name (without folder) exists, letter case ignored.
    virtual bool exists(const QString& name) = 0;
    struct Outcome {
        bool ok = true;
        bool taken = false; // refused because the new name exists
        QString reason;     // the system's reason, in German
        bool stop = false;  // the run cannot go on (its journal cannot be written)
    };
    // Renames within the folder; never replaces a file.
    virtual Outcome rename(const QString& from, const QString& to) = 0;
};

// What the run did, or will do, with one listed file.
struct BatchStep {
    enum class Result {
        Renamed,
        Unchanged,    // the new name is the name it has
        Taken,        // the new name belongs to another file (possible without running number)
        NoFreeNumber, // every number up to kMaxRunningNumber was taken
        Hidden,       // the new name would begin with a dot and hide the file
        Failed,       // the file system refused; `reason` says why
        Stopped,      // the run stopped here; `reason` says why
    };
    QString oldName;
    QString newName;
    QString zeitstempel;    // the modification time
    QString capture;        // the EXIF capture time, when the options asked for it and there is one
    bool byCapture = false; // the name takes the capture time
    Result result = Result::Renamed;
    int number = 0;
    QString takenBefore; // see NewName::takenBefore
    QString reason;      // the system's reason for Failed

    bool skipped() const { return result != Result::Renamed && result != Result::Unchanged; }
    // Why the file gets this name, or why it keeps its own: "frei",
    // "Nummer 2: 0828_1430 1.jpg existiert bereits", "übersprungen: Name vergeben", ...
    QString why() const;
};

struct BatchResult {
    QVector<BatchStep> steps; // in the order of the run
    QString datumtext;        // the date part of the last file composed; empty when none was
    bool composed = false;    // at least one name was composed, so `datumtext` counts
    int files = 0;            // how many files the passes listed
    bool stopped = false;     // the run stopped before its end (the last step says why)
    int renamed() const;
};

// The types of a run in the order of its passes: each ticked type of jpg, mpg, mov.
QStringList batchTypes(const BatchOptions& options);

// The batch run: one pass for each type. Every pass is listed before the first rename; each new
// name is composed after the renames before it, so its tests see the names given so far. With a
// running number, a name another program takes in the meantime is numbered past, however many it
// takes, and never replaced; only a number beyond kMaxRunningNumber ends the search. With
// `exifDatum` a file's name takes its capture time where it has one. `afterEach` runs after each
// file.
BatchResult runBatch(const BatchOptions& options, BatchFolder& folder,
                     const std::function<void(const BatchStep&)>& afterEach = {});

// The names of a folder's ordinary files, letter case ignored as the existence test ignores it,
// kept in step with renames.
class FolderNames {
public:
    explicit FolderNames(const QStringList& names = {});
    bool contains(const QString& name) const;
    // How many files other than `self` hold `name` ("A.jpg" and "a.jpg" may both exist).
    int othersHolding(const QString& name, const QString& self) const;
    void renamed(const QString& from, const QString& to);
    void add(const QString& name);

private:
    QHash<QString, int> m_count; // case-folded name -> number of spellings
};

// A folder in memory, for the plan: the names of all its ordinary files and the listing of each
// type as the real folder gave them. Renames change only this copy. `otherEntries` are names held
// by entries that are no ordinary files (subfolders): the existence test does not see them, but
// the system refuses a rename onto one, as it does for the real run.
class PlannedFolder : public BatchFolder {
public:
    PlannedFolder(const QStringList& allFiles, QHash<QString, QVector<BatchFile>> listings,
                  const QStringList& otherEntries = {});

    QVector<BatchFile> list(const QString& type, bool capture) override;
    bool exists(const QString& name) override;
    Outcome rename(const QString& from, const QString& to) override;

private:
    FolderNames m_names;
    QHash<QString, QVector<BatchFile>> m_listings;
    QSet<QString> m_otherEntries; // exact names, as the system compares them
};

// True when an EXIF capture time and a modification time, both as Zeitstempeltext, lie more
// than a minute apart. False when either cannot be read.
bool capturedAtOtherTime(const QString& exifZeitstempel, const QString& zeitstempel);

} // namespace bb
