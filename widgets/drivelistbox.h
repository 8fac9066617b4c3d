// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/volumes.h"

#include <QComboBox>

namespace bb {

// The drive selector: one entry per drive, showing its name (its folder when it has none).
class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(Volumes* volumes, QWidget* parent = nullptr);

    // Selects the drive that `path` lies on; raises changed() when the drive changes.
    void setDrive(const QString& path);
    // Root folder of the chosen drive ("" before any).
    QString drive() const;
    // Reads the list of drives again; the chosen drive stays chosen.
    void refresh();

signals:
    void changed();

private:
    Volumes* m_volumes;
    QVector<Volume> m_list;
    bool m_filling = false;
    void fill();
};

} // namespace bb
