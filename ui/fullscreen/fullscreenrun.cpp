// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fullscreen/fullscreenrun.h"

#include "imaging/pictureloader.h"
#include "platform/fileservice.h"
#include "platform/visibletext.h"
#include "ui/fullscreen/fullscreenview.h"
#include "widgets/filelistbox.h"

#include <QScreen>

namespace bb {

FullScreenRun::FullScreenRun(FileListBox* list, QWidget* owner, QObject* parent)
    : QObject(parent), m_list(list), m_owner(owner) {
    m_decoder.setObjectName(QStringLiteral("fullScreenDecoder"));
    connect(&m_decoder, &PictureDecoder::ready, this, &FullScreenRun::pictureDecoded);
}

FullScreenRun::~FullScreenRun() {
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
}

bool FullScreenRun::isShown() const {
    return !m_view.isNull();
}

FullScreenView* FullScreenRun::view() const {
    return m_view;
}

QString FullScreenRun::undecodableText() {
    return QStringLiteral("Bild kann nicht angezeigt werden");
}

void FullScreenRun::start(int index, QScreen* screen) {
    if (index < 0 || index >= m_list->listCount())
        return;
    if (!m_view) {
        m_view = new FullScreenView(m_owner);
        connect(m_view, &FullScreenView::action, this, &FullScreenRun::act);
        connect(m_view, &FullScreenView::wheelTurned, this, [this](int notches) {
            m_direction = notches < 0 ? -1 : 1;
            stepTo(wheelTarget(m_index, m_list->listCount(), notches));
        });
        connect(m_view, &FullScreenView::closed, this, &FullScreenRun::viewClosed);
    }
    if (screen) {
        m_view->setScreen(screen);
        m_view->setGeometry(screen->geometry());
        m_screenPixels = screen->geometry().size() * screen->devicePixelRatio();
        m_ratio = screen->devicePixelRatio();
    }
    m_index = -1;
    m_direction = 1;
    m_view->showFullScreen();
    m_view->raise();
    m_view->activateWindow();
    m_view->setFocus();
    stepTo(index);
}

void FullScreenRun::end() {
    if (m_view)
        m_view->close();
}

void FullScreenRun::act(KeyAction action) {
    if (action == KeyAction::Leave) {
        end();
        return;
    }
    const int target = stepTarget(action, m_index, m_list->listCount());
    if (action == KeyAction::Next || action == KeyAction::Last)
        m_direction = 1;
    else if (action == KeyAction::Previous || action == KeyAction::First)
        m_direction = -1;
    stepTo(target);
}

QString FullScreenRun::pathOf(int index) const {
    return joinPath(m_list->folder(), m_list->item(index));
}

QSize FullScreenRun::targetFor(const QString& path) const {
    // The size the loader gives, turned as the options say.
    const QSize own = pictureFacts(path, m_options).upright();
    if (!own.isValid() || own.isEmpty() || m_screenPixels.isEmpty())
        return {};
    if (own.width() <= m_screenPixels.width() && own.height() <= m_screenPixels.height())
        return {};
    return own.scaled(m_screenPixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

void FullScreenRun::stepTo(int index) {
    if (!m_view || index < 0 || index >= m_list->listCount() || index == m_index)
        return;
    m_index = index;
    const QString path = pathOf(index);
    m_view->setWindowTitle(visibleText(m_list->item(index)));
    const QSize target = targetFor(path);
    const QImage ready = m_decoder.cached(path, target);
    if (!ready.isNull()) {
        m_decoder.dropRequest();
        m_pending = false;
        show(ready);
        return;
    }
    // The picture before stays until this one is in: a key held down shows a picture now and
    // then rather than black.
    m_pending = true;
    m_view->setCursor(Qt::BusyCursor);
    m_ticket = m_decoder.request(path, target);
    // Keys faster than the decodes: the entry ahead decodes beside this one.
    const int ahead = index + m_direction;
    if (ahead >= 0 && ahead < m_list->listCount())
        m_decoder.prefetch(pathOf(ahead), targetFor(pathOf(ahead)));
}

void FullScreenRun::pictureDecoded(quint64 ticket, const QImage& image) {
    if (!m_pending || ticket != m_ticket)
        return;
    m_pending = false;
    show(image);
}

void FullScreenRun::show(QImage image) {
    if (!m_view)
        return;
    m_view->unsetCursor();
    if (image.isNull()) {
        m_view->setPicture(QImage());
        m_view->setMessage(undecodableText());
    } else {
        image.setDevicePixelRatio(m_ratio);
        m_view->setMessage(QString());
        m_view->setPicture(image);
    }
    emit pictureShown();
    prefetchAround();
}

void FullScreenRun::prefetchAround() {
    // The way the steps go first, then the way back.
    for (int next : {m_index + m_direction, m_index - m_direction}) {
        if (next < 0 || next >= m_list->listCount())
            continue;
        const QString path = pathOf(next);
        m_decoder.prefetch(path, targetFor(path));
    }
}

void FullScreenRun::viewClosed() {
    m_decoder.dropRequest();
    m_pending = false;
    const int index = m_index;
    m_index = -1;
    emit finished(index);
}

void FullScreenRun::setPictureOptions(const PictureOptions& options) {
    if (options.upright == m_options.upright)
        return;
    m_options = options;
    m_decoder.setPictureOptions(options);
}

void FullScreenRun::setDecodeFunction(DecodeFunction decode) {
    m_decoder.setDecodeFunction(std::move(decode));
}

} // namespace bb
