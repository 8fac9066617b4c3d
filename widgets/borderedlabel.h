// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace bb {

// A label with a single sunken border, for the path and status lines.
class BorderedLabel : public QLabel {
    Q_OBJECT
public:
    explicit BorderedLabel(QWidget* parent = nullptr);
    // Repaints at once, so a text shows while a long operation goes on.
    void refreshNow();

    // The text as set, a path with the bytes of its names as they are (the path line is what
    // delete and rename act on). It is shown as plain text through visibleText, so a name's
    // control characters and undecodable bytes are seen, not obeyed.
    void setText(const QString& text);
    QString text() const { return m_text; }
    void clear() { setText(QString()); }
    // What the label shows.
    QString shownText() const { return QLabel::text(); }

private:
    QString m_text;
};

} // namespace bb
