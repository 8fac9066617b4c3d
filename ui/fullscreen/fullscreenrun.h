// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/desktopkeys.h"
#include "imaging/picturedecoder.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class QImage;
class QScreen;
class QWidget;

namespace bb {

class FileListBox;
class FullScreenView;

// Browsing the main window's file list in the full-screen view: the entry shown, its decode at
// the screen's size off the window's thread (turned as the main window turns photos), its two
// neighbours decoded ahead, and the steps of the view's keys and wheel. The file list itself is
// left alone until the view closes, so the main window decodes nothing meanwhile; finished() then
// tells it the entry to show.
class FullScreenRun : public QObject {
    Q_OBJECT
public:
    // `list` is the file list browsed; `owner` the window the view belongs to. Both outlive
    // the run.
    FullScreenRun(FileListBox* list, QWidget* owner, QObject* parent = nullptr);
    ~FullScreenRun() override;

    // Opens the view on `screen` with the list's entry `index`.
    void start(int index, QScreen* screen);
    // Closes the view; finished() follows.
    void end();

    bool isShown() const;
    FullScreenView* view() const;
    int index() const { return m_index; }
    // The picture asked for last is not shown yet.
    bool busy() const { return m_pending; }

    // How photos are turned (the main window's setting); kept decodes go when it changes.
    void setPictureOptions(const PictureOptions& options);
    void setDecodeFunction(DecodeFunction decode);
    const PictureDecoder& decoder() const { return m_decoder; }

    // "Bild kann nicht angezeigt werden": the view's line for a picture it cannot show.
    static QString undecodableText();

signals:
    // The view has closed on the list's entry `index`.
    void finished(int index);
    // The picture asked for last (or the line in its place) is in the view.
    void pictureShown();

private:
    void act(KeyAction action);
    void stepTo(int index);
    void pictureDecoded(quint64 ticket, const QImage& image);
    void show(QImage image);
    void prefetchAround();
    QString pathOf(int index) const;
    // The size `path` is decoded at, in device pixels: its upright size fitted into the screen
    // when larger, else invalid (its own size).
    QSize targetFor(const QString& path) const;
    void viewClosed();

    FileListBox* m_list;
    QWidget* m_owner;
    QPointer<FullScreenView> m_view;
    QSize m_screenPixels; // device pixels
    qreal m_ratio = 1;    // device pixels per logical pixel
    PictureOptions m_options;
    int m_index = -1;
    int m_direction = 1; // of the last step, for what is decoded ahead first
    quint64 m_ticket = 0;
    bool m_pending = false;
    // Last, so that it goes first: it waits for its running decodes while the rest still stands.
    PictureDecoder m_decoder;
};

} // namespace bb
