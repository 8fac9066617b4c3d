// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A main for benchmarks that need widgets: the offscreen platform on a screen of known size.
#include <QApplication>
#include <QByteArray>

#include <benchmark/benchmark.h>

#define BB_WIDGET_BENCH_MAIN(screenFile)                                                           \
    int main(int argc, char* argv[]) {                                                             \
        qputenv("QT_QPA_PLATFORM",                                                                 \
                QByteArray("offscreen:configfile=") + BB_BENCHDATA "/" screenFile);                \
        QApplication app(argc, argv);                                                              \
        benchmark::Initialize(&argc, argv);                                                        \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }
