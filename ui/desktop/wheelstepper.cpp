// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop/wheelstepper.h"

#include "widgets/filelistbox.h"

#include <QTimer>

#include <utility>

namespace bb {

WheelStepper::WheelStepper(FileListBox* files, QObject* parent) : QObject(parent), m_files(files) {}

void WheelStepper::turn(int angleDelta) {
    m_pending += m_notches.add(angleDelta);
    if (m_pending != 0 && !m_queued) {
        m_queued = true;
        QTimer::singleShot(0, this, &WheelStepper::step);
    }
}

void WheelStepper::step() {
    m_queued = false;
    const int notches = std::exchange(m_pending, 0);
    if (notches == 0)
        return;
    const int index = wheelTarget(m_files->listIndex(), m_files->listCount(), notches);
    if (index >= 0 && index != m_files->listIndex())
        m_files->setListIndex(index);
}

} // namespace bb
