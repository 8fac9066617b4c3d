// Linked into every test: the program's state and settings go to a temporary folder of the test
// run, never to the user's ~/.local/state or ~/.config. Set before main(), so even a test that
// makes the main window at once finds no journal of an earlier run.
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
    }
};

const IsolatedXdg isolated;

} // namespace
