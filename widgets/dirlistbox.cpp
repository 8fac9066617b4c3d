// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/dirlistbox.h"

#include "platform/files/namebytes.h"
#include "platform/fileservice.h"
#include "widgets/icons.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

#include <sys/stat.h>
#include <unistd.h>

namespace bb {

namespace {
constexpr int kPathRole = Qt::UserRole + 1;

QString cleanFolder(const QString& folder) {
    QString p = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    return QDir::toNativeSeparators(p);
}

// The folder and each folder above it, from the root down. Made from the path's text alone, so
// that a name that is no valid UTF-8 keeps its bytes (platform/files/namebytes.h).
QStringList chainOf(const QString& folder) {
    const QChar sep = folderSeparator();
    QString path = folder.startsWith(sep) ? folder : joinPath(workingFolder(), folder);
    QStringList chain{path};
    while (path.size() > 1) {
        const qsizetype cut = path.lastIndexOf(sep);
        path = cut <= 0 ? QString(sep) : path.left(cut);
        chain.prepend(path);
    }
    return chain;
}

// Whether the folder can be listed and entered, asked with its name's own bytes: QFileInfo
// would ask for another name where a byte is no valid UTF-8.
bool enterable(const QString& folder) {
    const QByteArray bytes = nameToBytes(folder);
    struct stat st {};
    return ::stat(bytes.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(bytes.constData(), R_OK | X_OK) == 0;
}
} // namespace

DirListBox::DirListBox(Volumes* volumes, QWidget* parent)
    : QListWidget(parent), m_volumes(volumes) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setIconSize(QSize(16, 16));
    connect(this, &QListWidget::itemActivated, this, &DirListBox::openItem);
}

QString DirListBox::cleanedPath(const QString& folder) {
    return cleanFolder(folder);
}

QString DirListBox::subfolderPattern(const QString& path) {
    return joinPath(path, QString());
}

bool DirListBox::setPath(const QString& folder) {
    const QString target = cleanFolder(folder);
    if (!enterable(target))
        return false;
    const QVector<Volume> drives = m_volumes->list();
    const int v = volumeIndexOf(drives, target);
    if (v >= 0)
        m_lastFolderOfDrive.insert(drives[v].root, target);
    if (target == m_path)
        return true;
    m_path = target;
    fill();
    emit changed();
    return true;
}

bool DirListBox::moveToDrive(const QString& root) {
    if (!m_volumes->isReady(root))
        return false;
    const QString last = m_lastFolderOfDrive.value(root, root);
    if (setPath(last))
        return true;
    return setPath(root);
}

void DirListBox::refresh() {
    fill();
}

void DirListBox::fill() {
    clear();
    const QStringList chain = chainOf(m_path);
    if (m_openIcon.isNull()) {
        m_openIcon = folderIcon(true);
        m_closedIcon = folderIcon(false);
    }
    const QIcon& open = m_openIcon;
    const QIcon& closed = m_closedIcon;
    int depth = 0;
    for (const QString& folder : chain) {
        const QString name = depth == 0 ? folder : QFileInfo(folder).fileName();
        auto* item = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(kPathRole, folder);
        // A screen reader says the folder's name, not the blanks that indent it.
        item->setData(Qt::AccessibleTextRole, name);
        ++depth;
    }
    setCurrentRow(count() - 1);
    const QStringList entries = listMatches(subfolderPattern(m_path), ListFlag::Folders);
    for (const QString& name : entries) {
        const QString full = joinPath(m_path, name);
        auto* item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(kPathRole, full);
        item->setData(Qt::AccessibleTextRole, name);
    }
}

void DirListBox::openItem(QListWidgetItem* item) {
    if (item)
        setPath(item->data(kPathRole).toString());
}

void DirListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openItem(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace bb
