// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/commandline.h"

#include "platform/files/namebytes.h"
#include "platform/fileservice.h"
#include "platform/visibletext.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>

namespace bb {

namespace {

// Options of the window toolkit that take a value; it reads them from the same arguments.
const QStringList kToolkitOptionsWithValue = {
    QStringLiteral("platform"),      QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"), QStringLiteral("plugin"),
    QStringLiteral("style"),         QStringLiteral("stylesheet"),
    QStringLiteral("session"),       QStringLiteral("display"),
    QStringLiteral("geometry"),      QStringLiteral("qwindowgeometry"),
    QStringLiteral("qwindowtitle"),  QStringLiteral("qwindowicon"),
    QStringLiteral("name"),          QStringLiteral("title")};
const QStringList kToolkitFlags = {QStringLiteral("reverse"), QStringLiteral("nograb"),
                                   QStringLiteral("dograb"), QStringLiteral("sync"),
                                   QStringLiteral("widgetcount")};

CommandLine failed(const QString& error) {
    CommandLine c;
    c.action = CommandLine::Action::Error;
    c.error = error;
    return c;
}

QString quoted(const QString& text) {
    return QStringLiteral("„") + text + QStringLiteral("“");
}

// The path of a file URL ("file:///home/ute/Bilder/foto.jpg"), as file managers give it, with
// its percent-encoded bytes as they are: a name that is no valid UTF-8 comes as "%E4". Any
// other argument is a path already.
QString localPath(const QString& arg) {
    if (!arg.startsWith(QLatin1String("file:")))
        return arg;
    QString rest = arg.mid(5);
    if (rest.startsWith(QLatin1String("//"))) {
        const qsizetype slash = rest.indexOf(QLatin1Char('/'), 2);
        const QString host = rest.mid(2, slash < 0 ? -1 : slash - 2);
        if (!host.isEmpty() && host != QLatin1String("localhost"))
            return arg; // another machine's file is no path here
        rest = slash < 0 ? QString() : rest.mid(slash);
    }
    return nameFromBytes(QByteArray::fromPercentEncoding(nameToBytes(rest)));
}

// The folder to open and the file to show for the one path given.
CommandLine pathCommand(const QString& arg, const QString& workingFolder) {
    CommandLine c;
    const QString path = localPath(arg);
    // The name's own bytes are asked, so a name that is no valid UTF-8 opens that very file.
    const QString joined = path.startsWith(QLatin1Char('/')) ? path : joinPath(workingFolder, path);
    struct stat st {};
    if (path.isEmpty() || ::stat(nameToBytes(joined).constData(), &st) != 0)
        return failed(
            QStringLiteral("Bildbetrachter: %1 gibt es nicht.").arg(quoted(visibleText(arg))));
    const QString absolute = QDir::cleanPath(joined);
    if (S_ISDIR(st.st_mode)) {
        c.folder = absolute;
    } else {
        const qsizetype cut = absolute.lastIndexOf(QLatin1Char('/'));
        c.folder = cut == 0 ? QStringLiteral("/") : absolute.left(cut);
        c.file = absolute.mid(cut + 1);
    }
    return c;
}

} // namespace

CommandLine parseCommandLine(const QStringList& args, const QString& workingFolder) {
    CommandLine c;
    QStringList paths;
    bool optionsEnd = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (optionsEnd || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            paths << a;
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsEnd = true;
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            c.action = CommandLine::Action::Help;
            return c;
        } else if (a == QLatin1String("--version")) {
            c.action = CommandLine::Action::Version;
            return c;
        } else {
            QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
            QString value;
            const int eq = name.indexOf(QLatin1Char('='));
            if (eq >= 0) {
                value = name.mid(eq + 1);
                name.truncate(eq);
            }
            if (kToolkitOptionsWithValue.contains(name)) {
                if (eq < 0) {
                    if (i + 1 >= args.size())
                        return failed(
                            QStringLiteral("Bildbetrachter: Der Option %1 fehlt ihr Wert.").arg(a));
                    value = args[++i];
                }
                if (name == QLatin1String("platform"))
                    c.platform = value;
            } else if (!kToolkitFlags.contains(name) || eq >= 0) {
                return failed(
                    QStringLiteral("Bildbetrachter: Unbekannte Option %1.").arg(quoted(a)));
            }
        }
    }
    if (paths.size() > 1)
        return failed(
            QStringLiteral("Bildbetrachter: Bitte nur eine Datei oder einen Ordner angeben."));
    if (paths.isEmpty())
        return c;

    CommandLine withPath = pathCommand(paths.first(), workingFolder);
    withPath.platform = c.platform;
    return withPath;
}

QString usageText() {
    return QStringLiteral(
        "Aufruf: bildbetrachter [DATEI | ORDNER]\n"
        "Zeigt die Bilder eines Ordners an (BMP, WMF, ICO, JPEG, GIF) und hilft beim\n"
        "Umbenennen, Löschen und Auflisten von Fotos.\n"
        "\n"
        "  DATEI        öffnet den Ordner der Datei und zeigt die Datei an\n"
        "  ORDNER       öffnet den Ordner\n"
        "  -h, --help   zeigt diese Hilfe an\n"
        "  --version    zeigt die Version an\n"
        "\n"
        "Ohne Angabe öffnet das Programm seinen eigenen Ordner, oder den Bilderordner des\n"
        "Benutzers, wenn es in einem Systemordner installiert ist.\n");
}

QString versionText(const AppVersion& v) {
    return QStringLiteral("Bildbetrachter %1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision);
}

DisplayEnvironment displayEnvironment(const QString& platformArgument) {
    DisplayEnvironment env;
    env.platform =
        platformArgument.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : platformArgument;
    env.x11Display = qEnvironmentVariable("DISPLAY");
    env.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    env.runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return env;
}

std::optional<QString> platformToUse(const DisplayEnvironment& env,
                                     const std::function<bool(const QString&)>& socketExists) {
    auto x11 = [&] {
        if (env.x11Display.isEmpty())
            return false;
        // ":0", ":0.0" and "unix:0" are local: the server listens on its socket.
        static const QRegularExpression local(QStringLiteral("^(unix)?:(\\d+)(\\.\\d+)?$"));
        const QRegularExpressionMatch m = local.match(env.x11Display);
        if (!m.hasMatch())
            return true;
        return socketExists(QStringLiteral("/tmp/.X11-unix/X") + m.captured(2));
    };
    auto wayland = [&] {
        const QString name =
            env.waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : env.waylandDisplay;
        if (name.startsWith(QLatin1Char('/')))
            return socketExists(name);
        return !env.runtimeFolder.isEmpty() &&
               socketExists(env.runtimeFolder + QLatin1Char('/') + name);
    };
    if (env.platform.isEmpty()) {
        const bool hasX11 = x11();
        const bool hasWayland = !env.waylandDisplay.isEmpty() && wayland();
        if (hasX11 && hasWayland)
            return QString(); // the toolkit picks by the kind of session
        if (hasX11)
            return QStringLiteral("xcb");
        if (hasWayland)
            return QStringLiteral("wayland");
        return std::nullopt;
    }
    // A list such as "wayland;xcb" is tried in its order; one that works is enough.
    for (const QString& p : env.platform.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = p.section(QLatin1Char(':'), 0, 0);
        const bool works = name == QLatin1String("xcb")                ? x11()
                           : name.startsWith(QLatin1String("wayland")) ? wayland()
                                                                       : true;
        if (works)
            return QString();
    }
    return std::nullopt;
}

std::optional<QString> platformToUse(const DisplayEnvironment& env) {
    return platformToUse(env, [](const QString& path) {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
    });
}

QString noDisplayText() {
    return QStringLiteral("Bildbetrachter: Keine grafische Anzeige gefunden (weder X11 noch "
                          "Wayland) – bitte in einer Desktop-Sitzung starten.");
}

QString pathOfFileUrl(const QString& arg) {
    return localPath(arg);
}

} // namespace bb
