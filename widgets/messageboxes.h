// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/prompts.h"

class QWidget;

namespace bb {

// Modal message boxes with the German button texts "OK" and "Abbrechen".
class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    PromptAnswer messageBox(const QString& prompt, const QString& title,
                            PromptButtons buttons) override;
    void beep() override;

private:
    QWidget* m_parent;
};

} // namespace bb
