// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry for the picture loader with its limits: any bytes of any format go through
// decodePicture, mostly on the scaled path the frames use. A decode the header rule lets through
// must stay within libFuzzer's memory and time limits (run with -rss_limit_mb=512 -timeout=2).
//
// The first byte picks the size asked for; the rest is the file.

#include "imaging/pictureloader.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QtPlugin>

#include <cstddef>
#include <cstdint>

Q_IMPORT_PLUGIN(WmfImagePlugin)
Q_IMPORT_PLUGIN(HeifImagePlugin)
Q_IMPORT_PLUGIN(RawImagePlugin)

namespace {

// A quarter of the program's budget: the rule is the same, and an estimate that fell short of
// the real cost by more than a few times would cross the 512 MB limit and be reported.
constexpr qint64 kFuzzBudget = bb::kDecodeBudgetBytes / 4;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Metafile text needs the font database, which needs the application object.
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1024 * 1024)
        return 0;
    static const QSize kTargets[] = {QSize(),          QSize(1026, 908), QSize(221, 165),
                                     QSize(1, 7),      QSize(64, 48),    QSize(5, 300),
                                     QSize(1026, 908), QSize(160, 120)};
    const QSize target = kTargets[data[0] % 8];
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QImage image = bb::decodePicture(&buffer, target, kFuzzBudget);
    if (!image.isNull() && target.isValid() && image.size() != target)
        __builtin_trap(); // a scaled decode gives exactly the asked size
    return 0;
}
