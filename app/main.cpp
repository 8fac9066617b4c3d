// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/xscreen.h"
#include "platform/appinfo.h"
#include "platform/clock.h"
#include "platform/commandline.h"
#include "platform/files/namebytes.h"
#include "platform/fileservice.h"
#include "platform/services.h"
#include "platform/settingslocation.h"
#include "platform/translations.h"
#include "platform/usersettings.h"
#include "platform/volumes.h"
#include "ui/mainwindow/form1.h"
#include "widgets/dirlistbox.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QStyleFactory>
#include <QtPlugin>

#include <cstdio>
#include <thread>

#include <fontconfig/fontconfig.h>

Q_IMPORT_PLUGIN(WmfImagePlugin)
Q_IMPORT_PLUGIN(HeifImagePlugin)
Q_IMPORT_PLUGIN(RawImagePlugin)

namespace {

// The real services; they live for the whole process.
bb::Services realServices(bb::QtPrompts& prompts, const QString& startFolder) {
    static bb::SystemVolumes volumes;
    static bb::SteadyClock clock;
    static bb::RealFileOps fileOps;
    bb::Services s;
    s.prompts = &prompts;
    s.volumes = &volumes;
    s.clock = &clock;
    s.fileOps = &fileOps;
    s.programFolder = bb::programFolder();
    s.startFolder = startFolder;
    s.configFolders = bb::settingsConfigFolders();
    s.userSettingsFile = bb::UserSettings::defaultPath();
    s.version = bb::buildVersion();
    s.endProgram = [] { QCoreApplication::exit(0); };
    return s;
}

void writeLine(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    if (!text.endsWith(QLatin1Char('\n')))
        std::fputc('\n', stream);
}

} // namespace

int main(int argc, char* argv[]) {
    // The command line and the display are checked before the toolkit starts: its own answer to
    // a missing display is an abort in English.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << bb::nameFromBytes(argv[i]); // a folder name that is no valid text keeps its bytes
    const bb::CommandLine command = bb::parseCommandLine(args, bb::workingFolder());
    switch (command.action) {
    case bb::CommandLine::Action::Help:
        writeLine(stdout, bb::usageText());
        return 0;
    case bb::CommandLine::Action::Version:
        writeLine(stdout, bb::versionText(bb::buildVersion()));
        return 0;
    case bb::CommandLine::Action::Error:
        writeLine(stderr, command.error);
        writeLine(stderr, QStringLiteral("Mehr dazu: bildbetrachter --help"));
        return 2;
    case bb::CommandLine::Action::Run:
        break;
    }
    const std::optional<QString> platform =
        bb::platformToUse(bb::displayEnvironment(command.platform));
    if (!platform) {
        writeLine(stderr, bb::noDisplayText());
        return 1;
    }
    if (!platform->isEmpty())
        qputenv("QT_QPA_PLATFORM", platform->toLocal8Bit());

    // The start folder is read while the toolkit starts: a folder of 100,000 photos takes as
    // long to read as the window takes to appear.
    const QString startFolder =
        command.folder.isEmpty() ? bb::defaultStartFolder(bb::programFolder()) : command.folder;
    const bb::UserSettings settings = bb::UserSettings::load(bb::UserSettings::defaultPath());
    Form1::listStartFolderAhead(startFolder, settings.weitereFormate());
    // So is the start file, at the size its frame will have: on the X screen's size until the
    // toolkit knows the primary screen, then on that when it differs.
    const QString startFile =
        command.file.isEmpty()
            ? QString()
            : bb::joinPath(bb::DirListBox::cleanedPath(startFolder), command.file);
    const bool x11 = *platform == QLatin1String("xcb") ||
                     (platform->isEmpty() && qEnvironmentVariableIsSet("DISPLAY") &&
                      !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"));
    if (!startFile.isEmpty() && x11) {
        if (const std::optional<QSize> screen = xScreenSize())
            Form1::showStartFileAhead(startFile, settings.exifDrehen(), *screen, 1);
    }

    // The font configuration (some sixty files) is read while the toolkit starts; left to the
    // toolkit it would be read on the window's thread when the first control measures its text.
    std::thread fontConfig([] { FcInit(); });
    QApplication::setApplicationName(QStringLiteral("bildbetrachter"));
    QApplication::setApplicationVersion(bb::versionText(bb::buildVersion()).section(' ', 1));
    // Wayland names the window after its desktop file, so the dock shows the right icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(BB_APP_ID));
    QApplication app(argc, argv);
    if (!startFile.isEmpty() && QGuiApplication::primaryScreen())
        Form1::showStartFileAhead(startFile, settings.exifDrehen(),
                                  QGuiApplication::primaryScreen()->size(), app.devicePixelRatio());
    bb::installToolkitTranslations(app);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    bb::QtPrompts prompts;
    bb::Services services = realServices(prompts, startFolder);
    if (!command.folder.isEmpty())
        services.startFile = command.file;
    fontConfig.join();
    Form1 form(services);
    prompts.setParent(&form);
    form.Form_Load();
    form.show();
    return app.exec();
}
