// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading a picture's first bytes and probing them, as every window does it: the platform reads
// the few header bytes the probe needs (never the picture), the core looks at them.

#include "core/headerprobe.h"
#include "platform/files/filefacts.h"

#include <QChar>
#include <QString>

namespace bb {

class BorderedLabel;
class OpenFolder;
struct ViewerState;

// The header probe of the file at `path`; an unreadable file gives the suffix without sizes.
ProbeResult probeFile(const QString& path, QChar separator);
ProbeResult probeFile(const QString& path);

// The size the probe finds for the entry `name` of a folder held open, whose `dateityp` is `ext`
// (probeExtension() of the folder's path and `name`), without the probe's texts: for the
// listing, which shows none of them. `facts` gets the file's times and length from the same
// open, so that the name is looked up once.
ProbedSize probeSize(const OpenFolder& folder, const QString& name, const QString& ext,
                     FileFacts& facts);

// What a probe found, kept as the windows keep it: the kind in `dateityp`, a size found in
// `bildbreite` x `bildhoehe` (without one they keep the sizes they had), the suffix appended to
// the status line `infos`.
void applyProbe(const ProbeResult& probe, ViewerState& viewer, BorderedLabel& infos);

} // namespace bb
