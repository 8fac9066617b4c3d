// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/messageboxes.h"

#include "platform/visibletext.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace bb {

PromptAnswer QtPrompts::messageBox(const QString& prompt, const QString& title,
                                   PromptButtons buttons) {
    QMessageBox box(m_parent);
    // Names in a prompt are the user's data: shown as plain text, their control characters
    // visible ("␀" for a NUL), never laid out as rich text or obeyed.
    box.setWindowTitle(visibleText(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(visibleText(prompt));
    box.setIcon(buttons == PromptButtons::OkCancel ? QMessageBox::Question
                                                   : QMessageBox::Information);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    if (buttons == PromptButtons::OkCancel)
        cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel ? cancel : ok);
    box.exec();
    return box.clickedButton() == ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
}

void QtPrompts::beep() {
    QApplication::beep();
}

} // namespace bb
