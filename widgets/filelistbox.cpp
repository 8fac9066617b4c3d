// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/filelistbox.h"

#include "platform/fileservice.h"
#include "platform/visibletext.h"

#include <QAbstractItemDelegate>
#include <QAccessible>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <utility>

namespace bb {

int FileNameModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant FileNameModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_names.size())
        return {};
    if (role == Qt::DisplayRole)
        return visibleText(m_names.at(index.row()));
    if (role == Qt::EditRole)
        return m_names.at(index.row());
    return {};
}

void FileNameModel::setNames(QStringList names) {
    beginResetModel();
    m_names = std::move(names);
    endResetModel();
}

void FileNameModel::insertName(int row, const QString& name) {
    beginInsertRows(QModelIndex(), row, row);
    m_names.insert(row, name);
    endInsertRows();
}

void FileNameModel::removeName(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    m_names.removeAt(row);
    endRemoveRows();
}

void FileNameModel::moveName(int from, int to, const QString& name) {
    if (from < to)
        std::rotate(m_names.begin() + from, m_names.begin() + from + 1, m_names.begin() + to + 1);
    else if (to < from)
        std::rotate(m_names.begin() + to, m_names.begin() + from, m_names.begin() + from + 1);
    m_names[to] = name;
}

void FileNameModel::rowsChanged(int first, int last) {
    emit dataChanged(index(first), index(last), {Qt::DisplayRole, Qt::EditRole});
}

FileListBox::FileListBox(QWidget* parent) : QListView(parent) {
    setModel(&m_model);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Mouse, keys and code all end in a change of the selection, after the current entry moved.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_filling && listIndex() >= 0)
            emit clicked();
    });
}

void FileListBox::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                              const QList<int>& roles) {
    if (!m_layoutKept) {
        QListView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // A name that moved left every row where it was: only the rows in sight are painted again,
    // without QListView's layout of every row and its look at every changed one, which in a
    // folder of 200,000 files is what an "OK" cost.
    const int top = indexAt(QPoint(0, 0)).row();
    int bottom = indexAt(QPoint(0, viewport()->height() - 1)).row();
    if (bottom < 0)
        bottom = m_model.rowCount() - 1;
    const int first = std::max(topLeft.row(), top);
    const int last = std::min(bottomRight.row(), bottom);
    if (top >= 0 && first <= last)
        QAbstractItemView::dataChanged(m_model.index(first), m_model.index(last), roles);
#if QT_CONFIG(accessibility)
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::DataChanged);
        event.setFirstRow(topLeft.row());
        event.setLastRow(bottomRight.row());
        event.setFirstColumn(0);
        event.setLastColumn(0);
        QAccessible::updateAccessibility(&event);
    }
#endif
}

void FileListBox::setFolder(const QString& folder) {
    m_folder = folder;
    refresh();
}

QString FileListBox::listingPattern(const QString& folder, const QString& pattern) {
    return joinPath(folder, pattern);
}

void FileListBox::setPattern(const QString& pattern) {
    m_pattern = pattern;
    refresh();
}

void FileListBox::refresh() {
    m_filling = true;
    m_model.setNames(m_folder.isEmpty() ? QStringList()
                                        : listMatches(listingPattern(m_folder, m_pattern)));
    selectionModel()->clear();
    m_filling = false;
}

QSize FileListBox::rowSize(int row) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = m_model.index(row);
    return itemDelegateForIndex(index)->sizeHint(option, index);
}

int FileListBox::placeOf(const QString& name) const {
    // The list is in the listing's order, so a name's place is found by halving.
    int lo = 0;
    int hi = m_model.rowCount();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (listedBefore(item(mid), name))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int FileListBox::rowOf(const QString& name) const {
    const int row = placeOf(name);
    return row < m_model.rowCount() && item(row) == name ? row : -1;
}

bool FileListBox::renameEntry(const QString& from, const QString& to) {
    const int row = rowOf(from);
    if (row < 0) {
        refresh();
        return false;
    }
    m_filling = true;
    selectionModel()->clear();
    if (listedByPattern(to, m_pattern) && rowOf(to) < 0) {
        const int place = placeOf(to);
        const int target = place > row ? place - 1 : place;
        // All rows take the size of one of them (uniform sizes: Qt samples an end of the
        // list). While both ends stay inside the box, the rows stand and look the same.
        const int last = m_model.rowCount() - 1;
        const int room = viewport()->width() - 2 * spacing() - 4;
        const auto sameLook = [room](QSize a, QSize b) {
            return a == b || (a.height() == b.height() && a.width() <= room && b.width() <= room);
        };
        const QSize firstBefore = rowSize(0);
        const QSize lastBefore = rowSize(last);
        m_model.moveName(row, target, to);
        m_layoutKept = sameLook(firstBefore, rowSize(0)) && sameLook(lastBefore, rowSize(last));
        m_model.rowsChanged(std::min(row, target), std::max(row, target));
        m_layoutKept = false;
    } else {
        m_model.removeName(row);
    }
    m_filling = false;
    return true;
}

bool FileListBox::removeEntry(const QString& name) {
    const int row = rowOf(name);
    if (row < 0) {
        refresh();
        return false;
    }
    m_filling = true;
    selectionModel()->clear();
    m_model.removeName(row);
    m_filling = false;
    return true;
}

QString FileListBox::fileName() const {
    return item(listIndex());
}

int FileListBox::listIndex() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void FileListBox::setListIndex(int index) {
    if (index < 0 || index >= m_model.rowCount()) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex target = m_model.index(index);
    if (listIndex() == index)
        return;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    scrollTo(target);
}

int FileListBox::listCount() const {
    return m_model.rowCount();
}

QString FileListBox::item(int index) const {
    return index >= 0 && index < m_model.rowCount() ? m_model.name(index) : QString();
}

} // namespace bb
