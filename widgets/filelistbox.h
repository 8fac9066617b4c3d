// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>

namespace bb {

// The listed names as they are (with the bytes of names that are no valid text), shown through
// visibleText: an undecodable byte as "\xE4", a control character as its symbol.
// A renamed entry is moved as a change of the rows it passes, not as a removal and an insertion.
class FileNameModel : public QAbstractListModel {
public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const QString& name(int row) const { return m_names.at(row); }
    void setNames(QStringList names);
    void insertName(int row, const QString& name);
    void removeName(int row);
    // The entry at `from` goes; `name` stands at `to` of the list afterwards. The views learn
    // of it through rowsChanged() for the rows between.
    void moveName(int from, int to, const QString& name);
    void rowsChanged(int first, int last);

private:
    QStringList m_names;
};

// The file list: the names in a folder that match the pattern, case-insensitive, in one stable
// order. Like a classic list box it raises clicked() whenever the selected entry changes: by
// mouse, by the arrow keys, or by setting the index from code. Model/view, so a folder of
// 100,000 pictures fills and scrolls smoothly.
class FileListBox : public QListView {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    void setFolder(const QString& folder); // reads the list afresh
    QString folder() const { return m_folder; }
    void setPattern(const QString& pattern); // "*.bmp;*.jpg"
    // The listing by which the list reads `folder` (platform/fileservice.h).
    static QString listingPattern(const QString& folder, const QString& pattern);
    QString pattern() const { return m_pattern; }
    void refresh(); // reads the list afresh; nothing is selected afterwards
    // After our own rename or delete in this folder: the one row changes, the folder is not read
    // again, and the list (nothing selected) is what a fresh listing would give. False, and the
    // list read afresh, when `from` was not listed.
    bool renameEntry(const QString& from, const QString& to);
    bool removeEntry(const QString& name);

    QString fileName() const; // the selected name, "" for none
    int listIndex() const;    // 0-based, -1 for none
    void setListIndex(int index);
    int listCount() const;
    QString item(int index) const;

signals:
    void clicked();

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    QSize rowSize(int row) const;
    int placeOf(const QString& name) const; // where the name stands or would stand
    int rowOf(const QString& name) const;   // -1 when not listed
    FileNameModel m_model;
    QString m_folder;
    QString m_pattern = QStringLiteral("*.*");
    bool m_filling = false;
    bool m_layoutKept = false; // a changed row leaves every row where it was
};

} // namespace bb
