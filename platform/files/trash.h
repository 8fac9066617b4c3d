// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/fileservice.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace bb {

// Deleting into the freedesktop Trash, as file managers read it: the file is renamed into the
// Trash of its own volume (never copied), with a .trashinfo beside it that says where it came
// from. Qt's QFile::moveToTrash is not used: Qt 6.4 writes the path unencoded and, without a
// data folder, moves the file into ./files of the working folder.

// A file moved into a Trash, enough to put it back.
struct TrashedFile {
    QString originalPath; // where it stood, as given
    QString trashFolder;  // the Trash: ".../Trash", "<volume>/.Trash-1000", "<volume>/.Trash/1000"
    QString trashName;    // its name in the Trash's files/, and with ".trashinfo" in info/

    QString filesPath() const; // trashFolder + "/files/" + trashName
    QString infoPath() const;  // trashFolder + "/info/" + trashName + ".trashinfo"
};

struct TrashResult {
    FileResult result;
    TrashedFile trashed; // when result.ok
    // No Trash of the file's volume can take it (none can be made, it lies on another volume, it
    // refuses writing): only deleting for good is left. Otherwise a failure concerns the file
    // (a read-only volume included).
    bool noTrash = false;
};

// The home Trash: $XDG_DATA_HOME (else ~/.local/share) + "/Trash".
QString homeTrashFolder();

// Moves an ordinary file (or a link) into the Trash of its volume: the home Trash when it lies on
// the home Trash's volume, else "<volume>/.Trash/<uid>" (when the administrator made ".Trash"
// with the sticky bit) or "<volume>/.Trash-<uid>", made as needed. The .trashinfo is created
// first with O_EXCL, so two programs trashing one name get two entries; a name the Trash holds
// already gets a free one ("Urlaub.2.jpg"). Nothing is ever replaced.
TrashResult moveFileToTrash(const QString& path);

// Puts a trashed file back under its old name and removes its .trashinfo. A name taken meanwhile
// (letter case ignored, as the existence test ignores it) is refused with alreadyExists set; the
// file then stays in the Trash.
FileResult restoreFromTrash(const TrashedFile& trashed);

// The .trashinfo text for a file that stood at `path` (bytes: absolute for the home Trash,
// relative to the volume otherwise), percent-encoded as URLs encode paths, "/" kept.
QByteArray trashInfoText(const QByteArray& path, const QDateTime& deleted);

} // namespace bb
