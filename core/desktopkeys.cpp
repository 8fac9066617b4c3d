// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/desktopkeys.h"

#include <algorithm>

namespace bb {

namespace {

bool isStepKey(int key) {
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Space:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Backspace:
    case Qt::Key_PageUp:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

KeyAction stepOf(int key) {
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Space:
    case Qt::Key_PageDown:
        return KeyAction::Next;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Backspace:
    case Qt::Key_PageUp:
        return KeyAction::Previous;
    case Qt::Key_Home:
        return KeyAction::First;
    case Qt::Key_End:
        return KeyAction::Last;
    default:
        return KeyAction::None;
    }
}

// Whether the focused control keeps a step key for itself.
bool keptByControl(int key, KeyFocus focus) {
    switch (focus) {
    case KeyFocus::FileList:
        // Its own arrows, Home and End choose as a step would; its page step stays a page.
        return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Home ||
               key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    case KeyFocus::Button:
    case KeyFocus::CheckBox:
        return key == Qt::Key_Space; // presses or ticks it, as keyboard users expect
    case KeyFocus::Picture:
    case KeyFocus::FullScreen:
        return false;
    default:
        return true;
    }
}

bool steps(KeyFocus focus) {
    return focus == KeyFocus::FileList || focus == KeyFocus::Picture || focus == KeyFocus::Button ||
           focus == KeyFocus::CheckBox;
}

} // namespace

KeyAction keyAction(int key, Qt::KeyboardModifiers modifiers, KeyFocus focus, bool autoRepeat) {
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    if (isStepKey(key)) {
        if (mods != Qt::NoModifier || keptByControl(key, focus))
            return KeyAction::None;
        return stepOf(key);
    }
    if (autoRepeat)
        return KeyAction::None;
    if (focus == KeyFocus::FullScreen)
        return mods == Qt::NoModifier && (key == Qt::Key_Escape || key == Qt::Key_F11)
                   ? KeyAction::Leave
                   : KeyAction::None;
    if (key == Qt::Key_Delete && steps(focus)) {
        if (mods == Qt::NoModifier)
            return KeyAction::Delete;
        if (mods == Qt::ShiftModifier)
            return KeyAction::DeleteForGood;
        return KeyAction::None;
    }
    if (key == Qt::Key_Comma && mods == Qt::ControlModifier)
        return KeyAction::Settings;
    if (mods != Qt::NoModifier)
        return KeyAction::None;
    // No control of the window gives the function keys a meaning, so they act wherever the
    // focus is.
    switch (key) {
    case Qt::Key_F2:
        return KeyAction::NameField;
    case Qt::Key_F5:
        return KeyAction::Slideshow;
    case Qt::Key_F11:
        return KeyAction::FullScreen;
    default:
        return KeyAction::None;
    }
}

int stepTarget(KeyAction action, int current, int count) {
    if (count <= 0)
        return -1;
    const bool none = current < 0 || current >= count;
    switch (action) {
    case KeyAction::Next:
        return none ? 0 : std::min(current + 1, count - 1);
    case KeyAction::Previous:
        return none ? count - 1 : std::max(current - 1, 0);
    case KeyAction::First:
        return 0;
    case KeyAction::Last:
        return count - 1;
    default:
        return none ? -1 : current;
    }
}

int wheelTarget(int current, int count, int notches) {
    if (count <= 0)
        return -1;
    if (current < 0 || current >= count)
        return notches >= 0 ? 0 : count - 1;
    const long long target = (long long)current + notches;
    return int(std::clamp<long long>(target, 0, count - 1));
}

int WheelNotches::add(int angleDelta) {
    // Turning back drops what was left of the other way.
    if ((angleDelta > 0 && m_rest < 0) || (angleDelta < 0 && m_rest > 0))
        m_rest = 0;
    const long long sum = (long long)m_rest + angleDelta;
    const long long notches = sum / kNotch;
    m_rest = int(sum - notches * kNotch);
    return int(-std::clamp<long long>(notches, -(1 << 24), 1 << 24));
}

} // namespace bb
