// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace bb {

// A picture box with a single sunken border of 2 pixels a side. Stretch off: assigning a picture
// makes the box the picture's size plus 4 pixels. Stretch on: the picture is scaled to the box.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBorder = 2; // pixels a side

    explicit PictureBox(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    void clearPicture();
    bool hasPicture() const { return !m_picture.isNull(); }
    const QImage& picture() const { return m_picture; }
    // The picture as painted, in device pixels (tests: sharp on a scaled screen).
    QSize shownDeviceSize() const { return m_shown.size(); }

    void setStretch(bool on);
    bool stretch() const { return m_stretch; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    // The picture as painted; stretched, scaled to the inner size in device pixels.
    QPixmap m_shown;
    bool m_stretch = false;
    void updateShown();
};

} // namespace bb
