// SPDX-License-Identifier: GPL-3.0-or-later
// The name field's helper buttons: each puts a ready-made piece into the field.
#include "ui/mainwindow/form1.h"

#include "widgets/filelistbox.h"

#include <QLineEdit>
#include <QPushButton>

void Form1::Aendern_Click() {
    // The first entry (index 0) is left alone as the classic program does.
    if (File1->listIndex() < 1)
        return;
    const QString name = File1->fileName();
    Neuername->setText(name.left(std::max(0, int(name.size()) - 4)));
}

void Form1::Datum_Click() {
    Neuername->setText(Neuername->text() + m_viewer.datumtext);
    OK->setFocus();
}

void Form1::Spezial_Click() {
    const QString text = Neuername->text();
    if (text.startsWith(QLatin1Char('_')))
        Neuername->setText(text.mid(1, 30));
    else
        Neuername->setText(QLatin1Char('_') + text);
    OK->setFocus();
}

void Form1::Key_Click(int index) {
    QPushButton* key = Key[index];
    if (key->property("tag").toString().isEmpty())
        key->setProperty("tag", key->text());
    Neuername->setText(Neuername->text() + key->property("tag").toString());
    OK->setFocus();
}

void Form1::Letzter_Click() {
    if (!m_state.letztername.isEmpty())
        Neuername->setText(m_state.letztername);
}
