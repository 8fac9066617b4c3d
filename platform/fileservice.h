// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace bb {

// The folder separator of this system ("/" on Linux, "\" on Windows).
QChar folderSeparator();
// folder + separator (unless folder already ends with one) + name.
QString joinPath(const QString& folder, const QString& name);
// The working folder with its name's own bytes (platform/files/namebytes.h), which
// QDir::currentPath() does not keep; "" when it is gone.
QString workingFolder();

// Outcome of a file-system change: ok, or the system's reason as a German sentence.
struct FileResult {
    bool ok = true;
    QString reason;      // e.g. "Eine Datei mit diesem Namen ist bereits vorhanden."
    int errorNumber = 0; // classic run-time error number (53, 70, 75, 58 for "already exists", ...)
    bool alreadyExists = false; // the target name was taken (rename)

    static FileResult success() { return {}; }
};

// The German reason and the classic error number for a system error code (errno).
FileResult fileResultFromErrno(int systemError);

// Files: ordinary files; WithFolders: files, folders, "." and ".."; Folders: only the folders
// (without "." and ".."), as a folder list wants them.
enum class ListFlag : unsigned { Files = 0, WithFolders = 1, Folders = 2 };

// Pattern listing. `pattern` is a full path whose last element may hold "*" and "?", or several
// patterns separated by ";" in the last element ("/x/*.jpg;*.gif"). Letter case is ignored.
// Only ordinary files by default (no folders, no hidden dot files); WithFolders adds folders and
// "." and "..". A pattern ending in the separator lists every entry. Names come in one stable
// order: case-insensitive by name. Names that are no valid UTF-8 keep their bytes
// (platform/files/namebytes.h): they can be shown, renamed and deleted like any other.
QStringList listMatches(const QString& pattern, ListFlag flags = ListFlag::Files);
// The listing of `pattern` with WithFolders, from one read of the folder, and for each name
// whether it is a folder ("." and ".." are), so that a caller who wants the files, the folders
// and all entries reads the folder once.
QStringList listWithFolders(const QString& pattern, std::vector<bool>& folders);

// Makes these listings (pattern and flags, all of one folder) on a thread of their own, so that
// start-up's listings need not wait for the system while the toolkit starts. The same listing
// asked for later takes the result once, while the folder is unchanged since it was made; any
// other listing reads the folder itself. Called from one thread; a call waits for the one before
// and drops what it left untaken.
void listAhead(const std::vector<std::pair<QString, ListFlag>>& listings);
// How many of them are not yet taken (for tests: start-up takes both).
int listingsAheadUntaken();
// While the listing of `pattern` with `flags` is still being made ahead, `done` is kept to be
// called on the listing's thread once it is made, and true is returned; false (and `done` never
// called) when there is none on its way. A later call replaces `done`; `forgetListedAhead` drops
// it, after which it is not called any more.
bool whenListedAhead(const QString& pattern, ListFlag flags, std::function<void()> done);
void forgetListedAhead();
// For tests: runs on the listing's thread before it reads the folder (empty: none).
void setListAheadHold(std::function<void()> hold);

// What a pattern listing decides for one name, without reading the folder: whether `name` is
// listed by the patterns of the last element ("*.jpg;*.gif"), and whether `a` comes before `b`.
// A list kept up to date with these after our own changes equals a fresh listing.
bool listedByPattern(const QString& name, const QString& patterns);
bool listedBefore(const QString& a, const QString& b);

// First/next match in the classic style: first returns "" when none, next "" when exhausted.
class PatternListing {
public:
    QString first(const QString& pattern, ListFlag flags = ListFlag::Files);
    QString next();

private:
    QStringList m_names;
    int m_pos = 0;
};

// Existence test: a full path without wildcards names an ordinary file, letter case ignored
// ("urlaub.jpg" exists when "Urlaub.JPG" does). O(1) amortised: the folder's names are cached
// and the cache is checked against the folder's change time on each call.
bool fileExists(const QString& path);
// Drops the cached names of every folder (tests, and after our own changes).
void forgetFolderCache();

// Checks a single new file name before any file is touched: no folder separator, no NUL or other
// control character, not "." or "..", not empty, at most 255 bytes encoded. Returns ok or reason.
FileResult checkFileName(const QString& name);

// Length in bytes; -1 when it cannot be read.
qint64 fileLength(const QString& path);
// Attribute bits in the classic numbering (16 folder, 2 hidden, 1 read-only); -1 on failure.
int fileAttributes(const QString& path);
// Modification time as Zeitstempeltext "DD.MM.YYYY hh:mm:ss" in local time; "" on failure.
QString modificationTimeText(const QString& path);
// Creation time as Zeitstempeltext: the birth time where the file system keeps one, else the
// earlier of the modification and status-change times (fileFacts()). "" on failure.
QString creationTimeText(const QString& path);
// Formats a seconds-since-epoch time as Zeitstempeltext in local time.
QString zeitstempeltext(qint64 secondsSinceEpoch);

struct TrashedFile;
struct TrashResult;

// File-system changes, behind an interface so tests can make the file system refuse.
class FileOps {
public:
    virtual ~FileOps() = default;
    // Renames within the file system; never replaces an existing file, not even one that
    // appears just before the rename; case-only renames included; never copies.
    virtual FileResult renameNoReplace(const QString& from, const QString& to) = 0;
    // Deletes a file for good.
    virtual FileResult removeFile(const QString& path) = 0;
    // Moves a file into the Trash of its volume, and puts it back (platform/files/trash.h).
    virtual TrashResult moveToTrash(const QString& path);
    virtual FileResult restoreFromTrash(const TrashedFile& trashed);
};

class RealFileOps : public FileOps {
public:
    FileResult renameNoReplace(const QString& from, const QString& to) override;
    FileResult removeFile(const QString& path) override;
};

} // namespace bb
