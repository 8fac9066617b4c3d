#include "platform/appinfo.h"
#include "platform/clock.h"
#include "platform/fileservice.h"
#include "platform/services.h"
#include "platform/volumes.h"
#include "ui/mainwindow/form1.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyleFactory>
#include <QtPlugin>

#include <cstdio>

Q_IMPORT_PLUGIN(WmfImagePlugin)

namespace {

// The real services; they live for the whole process.
bb::Services realServices(bb::QtPrompts& prompts) {
    static bb::SystemVolumes volumes;
    static bb::SteadyClock clock;
    static bb::RealFileOps fileOps;
    bb::Services s;
    s.prompts = &prompts;
    s.volumes = &volumes;
    s.clock = &clock;
    s.fileOps = &fileOps;
    s.programFolder = bb::programFolder();
    s.version = bb::buildVersion();
    s.endProgram = [] { QCoreApplication::exit(0); };
    return s;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (QGuiApplication::primaryScreen() == nullptr) {
        std::fprintf(stderr, "Bildbetrachter: keine Anzeige gefunden.\n");
        return 1;
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    bb::QtPrompts prompts;
    const bb::Services services = realServices(prompts);
    Form1 form(services);
    prompts.setParent(&form);
    form.Form_Load();
    form.show();
    return app.exec();
}
