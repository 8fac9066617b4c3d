// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace bb {

// The file URL of a local path, by its name's own bytes (platform/files/namebytes.h): a name
// that is no valid UTF-8 keeps its bytes as "%E4".
QByteArray fileUrl(const QString& path);

// Shows `file` selected in the desktop's file manager, through org.freedesktop.FileManager1
// (ShowItems) on the session bus; `file` empty: `folder` opened there (ShowFolders). Where no
// file manager answers, `folder` is opened with the desktop's default (QDesktopServices).
// Never waits: the answer is taken when it comes.
void showInFileManager(const QString& file, const QString& folder);

} // namespace bb
