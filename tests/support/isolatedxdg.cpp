// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into every test: the program's state, settings and Trash go to a temporary folder of the
// test run, never to the user's ~/.local/state, ~/.config or ~/.local/share/Trash. Set before
// main(), so even a test that makes the main window at once finds no journal of an earlier run.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct IsolatedXdg {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/bb-test-xdg-XXXXXX")};
    IsolatedXdg() {
        qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("state"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    }
};

const IsolatedXdg isolated;

} // namespace
