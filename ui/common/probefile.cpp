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

ProbeResult probeFile(const OpenFolder& folder, const QString& name, FileFacts& facts) {
    // The whole path, as the picture display probes it: a name without a dot takes its
    // extension from the path.
    return probeFile(folder, name, probeExtension(folder.path() + name, folderSeparator()), facts);
}

ProbeResult probeFile(const OpenFolder& folder, const QString& name, const QString& ext,
                      FileFacts& facts) {
    // The most the probe reads of this kind; a shorter file gives what it has.
    const int want = probeReadSize(ext);
    alignas(64) char buffer[kMaxProbeBytes];
    qsizetype got = 0;
    facts = want > 0 ? folder.readStart(name, buffer, want, got) : folder.facts(name);
    return probeBytes(ext, buffer, got);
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
