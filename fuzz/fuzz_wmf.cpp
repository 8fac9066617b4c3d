// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry for the WMF player: any bytes must play to an end without a fault, within
// the limits, and leave memory as it found it.

#include "imaging/wmf/wmfplayer.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

namespace {

// Small limits keep each run fast; the arithmetic they guard is the same at any size.
bb::wmf::Limits fuzzLimits() {
    bb::wmf::Limits limits;
    limits.maxSide = 512;
    limits.maxPixels = 256 * 1024;
    // Each of the two calls below has its own; together, with the sanitizers' slowing, they
    // must stay within the target's 2 s.
    limits.maxMilliseconds = 600;
    return limits;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Text records need the font database, which needs the application object.
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4 * 1024 * 1024)
        return 0;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const bb::wmf::Limits limits = fuzzLimits();
    (void)bb::wmf::naturalSize(bytes, limits);
    (void)bb::wmf::looksLikeWmf(bytes);
    // The last byte picks a drawn size now and then, so that scaling paths run too.
    const QSize target =
        size && (data[size - 1] & 0x80) ? QSize(1 + data[size - 1] % 97, 64) : QSize();
    (void)bb::wmf::render(bytes, target, limits);
    return 0;
}
