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
};

} // namespace bb
