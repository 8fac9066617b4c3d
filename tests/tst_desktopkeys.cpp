// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/desktopkeys.h"

#include <QTest>

using namespace bb;

Q_DECLARE_METATYPE(bb::KeyFocus)
Q_DECLARE_METATYPE(bb::KeyAction)

// Which key does what where the focus is, and where a step or the wheel goes.
class TestDesktopKeys : public QObject {
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void steps_data();
    void steps();
    void wheel_data();
    void wheel();
    void notches_data();
    void notches();
};

void TestDesktopKeys::keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<KeyFocus>("focus");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<KeyAction>("expected");
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int ctrl = Qt::ControlModifier;
    const int keypad = Qt::KeypadModifier;
    using F = KeyFocus;
    using A = KeyAction;
    auto row = [](const char* name, int key, int mods, F focus, bool repeat, A expected) {
        QTest::newRow(name) << key << mods << focus << repeat << expected;
    };

    // The file list keeps the keys it has, which choose as a step would; the rest are ours.
    row("list Right", Qt::Key_Right, none, F::FileList, false, A::Next);
    row("list Left", Qt::Key_Left, none, F::FileList, false, A::Previous);
    row("list Space", Qt::Key_Space, none, F::FileList, false, A::Next);
    row("list Backspace", Qt::Key_Backspace, none, F::FileList, false, A::Previous);
    row("list Down is its own", Qt::Key_Down, none, F::FileList, false, A::None);
    row("list Up is its own", Qt::Key_Up, none, F::FileList, false, A::None);
    row("list Home is its own", Qt::Key_Home, none, F::FileList, false, A::None);
    row("list End is its own", Qt::Key_End, none, F::FileList, false, A::None);
    row("list page step is its own", Qt::Key_PageDown, none, F::FileList, false, A::None);
    row("list page up is its own", Qt::Key_PageUp, none, F::FileList, false, A::None);
    row("list Right held", Qt::Key_Right, none, F::FileList, true, A::Next);
    row("list keypad Right", Qt::Key_Right, keypad, F::FileList, false, A::Next);
    row("list Shift+Right", Qt::Key_Right, shift, F::FileList, false, A::None);
    row("list Ctrl+Left", Qt::Key_Left, ctrl, F::FileList, false, A::None);

    // On a picture every step key steps.
    row("picture Right", Qt::Key_Right, none, F::Picture, false, A::Next);
    row("picture Down", Qt::Key_Down, none, F::Picture, false, A::Next);
    row("picture Space", Qt::Key_Space, none, F::Picture, false, A::Next);
    row("picture Page Down", Qt::Key_PageDown, none, F::Picture, false, A::Next);
    row("picture Left", Qt::Key_Left, none, F::Picture, false, A::Previous);
    row("picture Up", Qt::Key_Up, none, F::Picture, false, A::Previous);
    row("picture Backspace", Qt::Key_Backspace, none, F::Picture, false, A::Previous);
    row("picture Page Up", Qt::Key_PageUp, none, F::Picture, false, A::Previous);
    row("picture Home", Qt::Key_Home, none, F::Picture, false, A::First);
    row("picture End", Qt::Key_End, none, F::Picture, false, A::Last);

    // Buttons and check boxes keep Space; their arrows (which would move the focus) step.
    row("button Space presses it", Qt::Key_Space, none, F::Button, false, A::None);
    row("check box Space ticks it", Qt::Key_Space, none, F::CheckBox, false, A::None);
    row("button Right", Qt::Key_Right, none, F::Button, false, A::Next);
    row("button Page Down", Qt::Key_PageDown, none, F::Button, false, A::Next);
    row("check box Up", Qt::Key_Up, none, F::CheckBox, false, A::Previous);
    row("check box End", Qt::Key_End, none, F::CheckBox, false, A::Last);

    // Text fields, the debug panel, the folder list and the drive selector keep their keys.
    for (F focus : {F::TextField, F::DebugPanel, F::FolderList, F::DriveSelector}) {
        const QByteArray where = focus == F::TextField    ? "name field"
                                 : focus == F::DebugPanel ? "debug panel"
                                 : focus == F::FolderList ? "folder list"
                                                          : "drive selector";
        for (int key : {int(Qt::Key_Right), int(Qt::Key_Left), int(Qt::Key_Down), int(Qt::Key_Up),
                        int(Qt::Key_Space), int(Qt::Key_Backspace), int(Qt::Key_Home),
                        int(Qt::Key_End), int(Qt::Key_PageDown), int(Qt::Key_Delete)})
            QTest::addRow("%s keeps key %x", where.constData(), key)
                << key << none << focus << false << A::None;
        QTest::addRow("%s: F11 all the same", where.constData())
            << int(Qt::Key_F11) << none << focus << false << A::FullScreen;
    }

    row("list Delete", Qt::Key_Delete, none, F::FileList, false, A::Delete);
    row("picture Delete", Qt::Key_Delete, none, F::Picture, false, A::Delete);
    row("button Delete", Qt::Key_Delete, none, F::Button, false, A::Delete);
    row("list Shift+Delete", Qt::Key_Delete, shift, F::FileList, false, A::DeleteForGood);
    row("list Ctrl+Delete", Qt::Key_Delete, ctrl, F::FileList, false, A::None);
    row("Delete held acts once", Qt::Key_Delete, none, F::FileList, true, A::None);
    row("list F2", Qt::Key_F2, none, F::FileList, false, A::NameField);
    row("name field F2", Qt::Key_F2, none, F::TextField, false, A::NameField);
    row("list F5", Qt::Key_F5, none, F::FileList, false, A::Slideshow);
    row("F5 held acts once", Qt::Key_F5, none, F::FileList, true, A::None);
    row("Shift+F5", Qt::Key_F5, shift, F::FileList, false, A::None);
    row("button F11", Qt::Key_F11, none, F::Button, false, A::FullScreen);
    row("Ctrl+Komma", Qt::Key_Comma, ctrl, F::FileList, false, A::Settings);
    row("name field Ctrl+Komma", Qt::Key_Comma, ctrl, F::TextField, false, A::Settings);
    row("plain Komma", Qt::Key_Comma, none, F::Picture, false, A::None);
    row("Enter stays the window's", Qt::Key_Return, none, F::FileList, false, A::None);
    row("Esc in the main window", Qt::Key_Escape, none, F::Picture, false, A::None);
    row("letter p", Qt::Key_P, none, F::Picture, false, A::None);

    // The full-screen view: every step key, and two ways out.
    row("full screen Right", Qt::Key_Right, none, F::FullScreen, false, A::Next);
    row("full screen Space", Qt::Key_Space, none, F::FullScreen, false, A::Next);
    row("full screen Page Up", Qt::Key_PageUp, none, F::FullScreen, false, A::Previous);
    row("full screen Backspace", Qt::Key_Backspace, none, F::FullScreen, false, A::Previous);
    row("full screen Home", Qt::Key_Home, none, F::FullScreen, false, A::First);
    row("full screen Esc", Qt::Key_Escape, none, F::FullScreen, false, A::Leave);
    row("full screen F11", Qt::Key_F11, none, F::FullScreen, false, A::Leave);
    row("full screen Delete does nothing", Qt::Key_Delete, none, F::FullScreen, false, A::None);
    row("full screen F5 does nothing", Qt::Key_F5, none, F::FullScreen, false, A::None);
}

void TestDesktopKeys::keys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(KeyFocus, focus);
    QFETCH(bool, repeat);
    QFETCH(KeyAction, expected);
    QCOMPARE(keyAction(key, Qt::KeyboardModifiers(modifiers), focus, repeat), expected);
}

void TestDesktopKeys::steps_data() {
    QTest::addColumn<KeyAction>("action");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expected");
    using A = KeyAction;
    QTest::newRow("next") << A::Next << 3 << 10 << 4;
    QTest::newRow("next at the end stays") << A::Next << 9 << 10 << 9;
    QTest::newRow("previous") << A::Previous << 3 << 10 << 2;
    QTest::newRow("previous at the start stays") << A::Previous << 0 << 10 << 0;
    QTest::newRow("first") << A::First << 7 << 10 << 0;
    QTest::newRow("last") << A::Last << 2 << 10 << 9;
    QTest::newRow("none chosen, next: the first") << A::Next << -1 << 10 << 0;
    QTest::newRow("none chosen, previous: the last") << A::Previous << -1 << 10 << 9;
    QTest::newRow("none chosen, last") << A::Last << -1 << 10 << 9;
    QTest::newRow("empty list") << A::Next << -1 << 0 << -1;
    QTest::newRow("one entry") << A::Next << 0 << 1 << 0;
    QTest::newRow("not a step") << A::Delete << 4 << 10 << 4;
}

void TestDesktopKeys::steps() {
    QFETCH(KeyAction, action);
    QFETCH(int, current);
    QFETCH(int, count);
    QFETCH(int, expected);
    QCOMPARE(stepTarget(action, current, count), expected);
}

void TestDesktopKeys::wheel_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("notches");
    QTest::addColumn<int>("expected");
    QTest::newRow("one on") << 3 << 10 << 1 << 4;
    QTest::newRow("one back") << 3 << 10 << -1 << 2;
    QTest::newRow("three at once") << 3 << 10 << 3 << 6;
    QTest::newRow("past the end") << 8 << 10 << 5 << 9;
    QTest::newRow("past the start") << 1 << 10 << -4 << 0;
    QTest::newRow("none chosen, on") << -1 << 10 << 1 << 0;
    QTest::newRow("none chosen, back") << -1 << 10 << -1 << 9;
    QTest::newRow("empty list") << -1 << 0 << 1 << -1;
    QTest::newRow("huge spin") << 5 << 10 << 2147483647 << 9;
}

void TestDesktopKeys::wheel() {
    QFETCH(int, current);
    QFETCH(int, count);
    QFETCH(int, notches);
    QFETCH(int, expected);
    QCOMPARE(wheelTarget(current, count, notches), expected);
}

void TestDesktopKeys::notches_data() {
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<QList<int>>("expected");
    using L = QList<int>;
    QTest::newRow("one notch towards the user") << L{-120} << L{1};
    QTest::newRow("one notch away") << L{120} << L{-1};
    QTest::newRow("two in one event") << L{-240} << L{2};
    QTest::newRow("fine steps add up") << L{-40, -40, -40, -40} << L{0, 0, 1, 0};
    QTest::newRow("turning back drops the rest") << L{-100, 30, 90} << L{0, 0, -1};
    QTest::newRow("rest carried") << L{-150, -100} << L{1, 1};
    QTest::newRow("horizontal only") << L{0} << L{0};
}

void TestDesktopKeys::notches() {
    QFETCH(QList<int>, deltas);
    QFETCH(QList<int>, expected);
    WheelNotches wheel;
    QList<int> got;
    for (int d : deltas)
        got << wheel.add(d);
    QCOMPARE(got, expected);
}

QTEST_APPLESS_MAIN(TestDesktopKeys)
#include "tst_desktopkeys.moc"
