// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry for the picture header probe: any bytes under any known extension must give
// a size and suffix without a fault, never a negative size.

#include "core/headerprobe.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    static const char* const kExtensions[] = {"ico", "bmp", "gif", "jpg", "jpeg", "wmf"};
    const QString ext = QString::fromLatin1(kExtensions[data[0] % 6]);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const bb::ProbeResult r = bb::probeHeader(ext, bytes);
    if (r.width < 0 || r.height < 0 || !r.suffix.startsWith(QLatin1String(" (")))
        std::abort();
    return 0;
}
