#pragma once

// The header probe on a file as the main window runs it: the platform reads the first bytes,
// the probe looks at them.

#include "core/headerprobe.h"
#include "platform/filereaders.h"

#include <QString>

inline bb::ProbeResult probeFile(const QString& path, QChar separator = QLatin1Char('/')) {
    const QString ext = bb::probeExtension(path, separator);
    alignas(64) char buffer[bb::kMaxProbeBytes];
    const qsizetype got = bb::readFileStart(path, buffer, bb::probeReadSize(ext));
    return got < 0 ? bb::probeUnreadable(ext) : bb::probeHeader(ext, QByteArrayView(buffer, got));
}
