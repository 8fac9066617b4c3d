#include "platform/prompts.h"
#include "platform/services.h"
#include "ui/mainwindow/form1.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyleFactory>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (QGuiApplication::primaryScreen() == nullptr) {
        std::fprintf(stderr, "Bildbetrachter: keine Anzeige gefunden.\n");
        return 1;
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    bb::Services services = bb::Services::real();
    Form1 form(services);
    if (auto* prompts = dynamic_cast<bb::QtPrompts*>(services.prompts))
        prompts->setParent(&form);
    form.Form_Load();
    form.show();
    return app.exec();
}
