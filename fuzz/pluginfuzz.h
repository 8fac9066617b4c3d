// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One libFuzzer body for our image plugins: any bytes, read through QImageReader as the loader
// reads them, at a size picked by the last byte (so real files serve as seeds) and a quarter of
// the decode budget (run with -rss_limit_mb=512 -timeout=2).

#include "imaging/decodecost.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>

#include <cstddef>
#include <cstdint>

inline void startPluginFuzzing(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    QImageReader::setAllocationLimit(int(bb::kDecodeBudgetBytes / 4 / (1024 * 1024)));
}

inline void fuzzPlugin(const uint8_t* data, size_t size, const char* format) {
    if (size < 1 || size > 4 * 1024 * 1024)
        return;
    static const QSize kTargets[] = {QSize(), QSize(1026, 908), QSize(221, 165), QSize(3, 2)};
    const QSize target = kTargets[data[size - 1] % 4];
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    const QSize stated = reader.size();
    if (target.isValid())
        reader.setScaledSize(target);
    const QImage image = reader.read();
    if (!image.isNull() && image.size() != (target.isValid() ? target : stated))
        __builtin_trap(); // the picture has the size the handler stated, or the asked one
}
