// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/desktopkeys.h"

#include <QObject>

namespace bb {

class FileListBox;

// The wheel over the pictures steps through the file list, a notch an entry. A fast wheel sends
// many events at once: the notches of the events queued are gathered and make one step, as a
// burst of keys makes one decode, so the window decodes the picture the wheel stops at.
class WheelStepper : public QObject {
    Q_OBJECT
public:
    // `files`: the list whose entry is chosen, as a click would choose it (so LoadPic runs).
    explicit WheelStepper(FileListBox* files, QObject* parent = nullptr);

    // A wheel event's vertical angle delta (Qt's, eighths of a degree, positive away from the
    // user). The step follows once the events queued now are through.
    void turn(int angleDelta);

private:
    void step();

    FileListBox* m_files;
    WheelNotches m_notches;
    int m_pending = 0;     // whole notches gathered, positive towards the list's end
    bool m_queued = false; // a step is on its way
};

} // namespace bb
