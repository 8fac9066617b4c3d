// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/drivelistbox.h"

namespace bb {

DriveListBox::DriveListBox(Volumes* volumes, QWidget* parent)
    : QComboBox(parent), m_volumes(volumes) {
    fill();
    setCurrentIndex(-1);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_filling)
            emit changed();
    });
}

void DriveListBox::fill() {
    m_filling = true;
    const QString keep = drive();
    m_list = m_volumes->list();
    clear();
    for (const Volume& v : m_list) {
        addItem(v.name.isEmpty() ? v.root : v.name);
        setItemData(count() - 1, v.root, Qt::ToolTipRole);
    }
    int index = -1;
    for (int i = 0; i < m_list.size(); ++i)
        if (m_list[i].root == keep)
            index = i;
    setCurrentIndex(index);
    m_filling = false;
}

void DriveListBox::setDrive(const QString& path) {
    const int index = volumeIndexOf(m_list, path);
    if (index >= 0)
        setCurrentIndex(index); // raises changed() only when it differs
}

QString DriveListBox::drive() const {
    const int i = currentIndex();
    return i >= 0 && i < m_list.size() ? m_list[i].root : QString();
}

void DriveListBox::refresh() {
    fill();
}

} // namespace bb
