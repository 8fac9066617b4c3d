// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace bb {

// What the main window's layout reads. All sizes in pixels.
struct LayoutInput {
    int W = 0;              // outer width of the window, frame included
    int H = 0;              // outer height of the window, frame and caption included
    int opentop = 0;        // top of the viewer frame `Open` in the client area
    bool previewOn = false; // `Check1` holds 1
};

// The resize handler's positions and sizes, in pixels of the client area. Left edges never move.
struct MainLayout {
    // False for a window not larger than 300 × 500: then nothing below is to be applied and
    // `SpalteAnordnen` does not run; only `hideImage1` still holds.
    bool applied = false;
    bool hideImage1 = false; // preview off: hidden whether or not the rest is applied

    int infosWidth = 0;
    int infosTop = 0;
    int pfadWidth = 0;
    int pfadTop = 0;
    int beendenTop = 0;
    int deleteTop = 0;
    int delconfirmTop = 0;
    int infoTop = 0;
    int openHeight = 0;
    int openWidth = 0;
    // The viewer frame's available size for the fit; the window takes them from the frame as it
    // stands after sizing it, so these are what a toolkit that grants the asked size gives.
    int anzeigebreite = 0;
    int anzeigehoehe = 0;
    int image1Top = 0;
    // Asked height of the folder list; an odd H gives a half pixel, left to the toolkit to round.
    double dir1Height = 0;
};

MainLayout mainLayout(const LayoutInput& in);

// Top of the file list: 2 pixels below the folder list (top 48), from the height the folder list
// was actually granted.
int fileListTop(int grantedDirHeight);

// `SpalteAnordnen`: the lower left column, moved down by D = 163 when the preview is hidden so
// that its room goes to the file list. No size guard of its own.
struct ColumnLayout {
    int D = 0;
    int file1Height = 0;
    int skaliertTop = 0;
    int check1Top = 0;
    int neuernameTop = 0;
    int erweiterungTop = 0;
    int datumTop = 0;
    int aendernTop = 0;
    int undoTop = 0;
    bool image1Visible = false;
};

ColumnLayout spalteAnordnen(int H, bool previewOn, int grantedDirHeight);

} // namespace bb
