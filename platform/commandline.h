// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/appinfo.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace bb {

// What the command line asks for. It is read before the window toolkit starts, so that
// --help, --version and a mistake answer without a window.
struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString folder;   // the folder to open; "" for the usual one
    QString file;     // the name of the file to show in it; "" for none
    QString error;    // one German line, for Action::Error
    QString platform; // a -platform the user gave for the window toolkit, "" for none
};

// Reads the arguments after the program's name. A relative path is taken from `workingFolder`.
// The window toolkit's own options (-platform xcb, -style Fusion, …) are left to it.
CommandLine parseCommandLine(const QStringList& args, const QString& workingFolder);

// The path of a file URL ("file:///home/ute/Bilder/foto.jpg", as file managers give it on the
// command line and in a drop) with its percent-encoded bytes as they are, so a name that is no
// valid UTF-8 keeps its bytes; another machine's file URL, and any other text, as it is.
QString pathOfFileUrl(const QString& arg);

QString usageText();                            // German, several lines, for --help
QString versionText(const AppVersion& version); // "Bildbetrachter 0.1.0"

// What decides whether a window can be shown, as the environment tells it.
struct DisplayEnvironment {
    QString platform;       // -platform, else QT_QPA_PLATFORM; "" for the toolkit's choice
    QString x11Display;     // DISPLAY
    QString waylandDisplay; // WAYLAND_DISPLAY
    QString runtimeFolder;  // XDG_RUNTIME_DIR
};
DisplayEnvironment displayEnvironment(const QString& platformArgument);

// The platform the window toolkit is to use: "" for its own choice, "xcb" or "wayland" when only
// that display is there, nothing when there is none. A local X or Wayland display needs its
// socket; a display elsewhere and a platform without a screen (offscreen, vnc, …) are trusted.
std::optional<QString> platformToUse(const DisplayEnvironment& env,
                                     const std::function<bool(const QString&)>& socketExists);
std::optional<QString> platformToUse(const DisplayEnvironment& env);

// The one line the program writes when there is no display.
QString noDisplayText();

} // namespace bb
