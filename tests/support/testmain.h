// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A main for widget tests on a known screen: the offscreen platform reads the screen list from a
// file, so the window's size after start-up is exact.
#include "support/imageplugins.h"

#include <QApplication>
#include <QByteArray>
#include <QTest>

#define BB_WIDGET_TEST_MAIN(TestClass, screenFile)                                                 \
    int main(int argc, char* argv[]) {                                                             \
        qputenv("QT_QPA_PLATFORM",                                                                 \
                QByteArray("offscreen:configfile=") + BB_TESTDATA "/" screenFile);                 \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestClass tc;                                                                              \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
