// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/volumes.h"

#include <QHash>
#include <QIcon>
#include <QListWidget>

namespace bb {

// The folder list: the chain of folders from the root down to the current one, then the current
// folder's subfolders. Opening an entry (double-click, Enter) makes it the current folder.
class DirListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirListBox(Volumes* volumes, QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // Makes `folder` current; false (and nothing changes) when it cannot be read.
    // Raises changed() when the folder changes.
    bool setPath(const QString& folder);
    // Moves to the drive's last folder (its root at first); false when the drive is not ready.
    bool moveToDrive(const QString& root);
    // Reads the subfolders again; the current folder stays.
    void refresh();
    // The path setPath(folder) makes current, and the listing by which the list reads a current
    // folder's subfolders (platform/fileservice.h).
    static QString cleanedPath(const QString& folder);
    static QString subfolderPattern(const QString& path);

signals:
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Volumes* m_volumes;
    QString m_path;
    QHash<QString, QString> m_lastFolderOfDrive; // root -> folder
    QIcon m_openIcon;
    QIcon m_closedIcon;
    void fill();
    void openItem(QListWidgetItem* item);
};

} // namespace bb
