// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/layout.h"

#include "core/framefit.h"

#include <algorithm>

namespace bb {

MainLayout mainLayout(const LayoutInput& in) {
    MainLayout out;
    out.hideImage1 = !in.previewOn;
    if (!(in.W > 300 && in.H > 500))
        return out;

    out.applied = true;
    out.infosWidth = in.W - 250;
    out.infosTop = in.H - 44;
    out.pfadWidth = in.W - 250;
    out.pfadTop = in.H - 60;
    out.beendenTop = in.H - 60;
    out.deleteTop = in.H - 60;
    out.delconfirmTop = in.H - 40;
    out.infoTop = in.H - 60;
    const FrameSize frame = viewerFrameSize(in.W, in.H, in.opentop);
    out.openHeight = frame.height;
    out.anzeigehoehe = out.openHeight;
    out.openWidth = frame.width;
    out.anzeigebreite = out.openWidth;
    out.image1Top = in.H - 233;
    out.dir1Height = in.H / 2.0 - 170;
    return out;
}

int fileListTop(int grantedDirHeight) {
    return grantedDirHeight + 50;
}

ColumnLayout spalteAnordnen(int H, bool previewOn, int grantedDirHeight) {
    ColumnLayout out;
    out.D = previewOn ? 0 : 163;
    out.image1Visible = previewOn;
    out.file1Height = grantedDirHeight + out.D;
    out.skaliertTop = H - 250 + out.D;
    out.check1Top = H - 252 + out.D;
    out.neuernameTop = H - 273 + out.D;
    out.erweiterungTop = H - 271 + out.D;
    out.datumTop = H - 292 + out.D;
    out.aendernTop = H - 292 + out.D;
    out.undoTop = H - 292 + out.D;
    return out;
}

} // namespace bb
