// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/probefile.h"

#include "platform/filereaders.h"
#include "platform/files/openfolder.h"
#include "platform/fileservice.h"
#include "ui/viewerstate.h"
#include "widgets/borderedlabel.h"

namespace bb {

namespace {

ProbeResult probeBytes(const QString& ext, const char* buffer, qsizetype got) {
    return got < 0 ? probeUnreadable(ext) : probeHeader(ext, QByteArrayView(buffer, got));
}

} // namespace

ProbeResult probeFile(const QString& path, QChar separator) {
    const QString ext = probeExtension(path, separator);
    alignas(64) char buffer[kMaxProbeBytes];
    return probeBytes(ext, buffer, readFileStart(path, buffer, probeReadSize(ext)));
}

ProbeResult probeFile(const QString& path) {
    return probeFile(path, folderSeparator());
}

ProbedSize probeSize(const OpenFolder& folder, const QString& name, const QString& ext,
                     FileFacts& facts) {
    const int want = probeReadSize(ext);
    alignas(64) char buffer[kMaxProbeBytes];
    qsizetype got = 0;
    facts = want > 0 ? folder.readStart(name, buffer, want, got) : folder.facts(name);
    return got < 0 ? ProbedSize() : probeHeaderSize(ext, QByteArrayView(buffer, got));
}

void applyProbe(const ProbeResult& probe, ViewerState& viewer, BorderedLabel& infos) {
    viewer.dateityp = probe.ext;
    if (probe.sizeFound) {
        viewer.bildbreite = probe.width;
        viewer.bildhoehe = probe.height;
    }
    infos.setText(infos.text() + probe.suffix);
}

} // namespace bb
