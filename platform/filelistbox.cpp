#include "platform/filelistbox.h"

#include "platform/fileservice.h"

namespace bb {

FileListBox::FileListBox(QWidget* parent) : QListView(parent) {
    setModel(&m_model);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (!m_filling && current.isValid())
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

QString FileListBox::fileName() const {
    return item(listIndex());
}

int FileListBox::listIndex() const {
    const QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() && selectionModel()->isSelected(current) ? current.row() : -1;
}

void FileListBox::setListIndex(int index) {
    if (index < 0 || index >= m_model.rowCount()) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex target = m_model.index(index);
    if (target == selectionModel()->currentIndex()) {
        if (!selectionModel()->isSelected(target)) {
            selectionModel()->select(target, QItemSelectionModel::ClearAndSelect);
            emit clicked();
        }
        return;
    }
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    scrollTo(target);
}

int FileListBox::listCount() const {
    return m_model.rowCount();
}

QString FileListBox::item(int index) const {
    return index >= 0 && index < m_model.rowCount() ? m_model.index(index).data().toString()
                                                    : QString();
}

} // namespace bb
