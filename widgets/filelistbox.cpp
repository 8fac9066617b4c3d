#include "widgets/filelistbox.h"

#include "platform/visibletext.h"
#include "platform/fileservice.h"

namespace bb {

QVariant FileNameModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::DisplayRole)
        return visibleText(QStringListModel::data(index, Qt::EditRole).toString());
    return QStringListModel::data(index, role);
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

void FileListBox::setFolder(const QString& folder) {
    m_folder = folder;
    refresh();
}

void FileListBox::setPattern(const QString& pattern) {
    m_pattern = pattern;
    refresh();
}

void FileListBox::refresh() {
    m_filling = true;
    m_model.setStringList(m_folder.isEmpty() ? QStringList()
                                             : listMatches(joinPath(m_folder, m_pattern)));
    selectionModel()->clear();
    m_filling = false;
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
    m_model.removeRows(row, 1);
    if (listedByPattern(to, m_pattern) && rowOf(to) < 0) {
        const int row = placeOf(to);
        m_model.insertRows(row, 1);
        m_model.setData(m_model.index(row), to);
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
    m_model.removeRows(row, 1);
    m_filling = false;
    return true;
}

QString FileListBox::fileName() const {
    return item(listIndex());
}

int FileListBox::listIndex() const
{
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
    return index >= 0 && index < m_model.rowCount() ? m_model.index(index).data(Qt::EditRole).toString()
                                                    : QString();
}

} // namespace bb
