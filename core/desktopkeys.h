// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

namespace bb {

// Where the keyboard focus is, as far as the main window's keys care.
enum class KeyFocus {
    FileList,      // File1
    Picture,       // the viewer frame or the preview, or no control at all
    Button,        // a push button
    CheckBox,      // a check box
    TextField,     // the name field Neuername; any control not named here
    DebugPanel,    // msgcountlbl
    FolderList,    // Dir1
    DriveSelector, // Drive1
    FullScreen,    // the full-screen view
};

// What a key does beyond the focused control's own meaning.
enum class KeyAction {
    None, // the key is the control's own (or means nothing)
    Next,
    Previous,
    First,
    Last,
    Delete,        // the delete button's click
    DeleteForGood, // deleted for good, always with the question
    NameField,     // the focus into Neuername, its text selected
    Slideshow,
    FullScreen,
    Settings,
    Leave, // out of the full-screen view
};

// The action of a key pressed with `modifiers` while the focus is at `focus`. `autoRepeat`: the
// key is held down; only the steps repeat, so a held Delete or F5 acts once.
// The controls keep their own keys: the lists their arrows, Home and End (which show the chosen
// file as the steps do), the file list its page step, a button or check box its Space, and the
// name field, the debug panel, the folder list and the drive selector every key but the
// function keys and Ctrl+Komma.
KeyAction keyAction(int key, Qt::KeyboardModifiers modifiers, KeyFocus focus,
                    bool autoRepeat = false);

// The entry a step action goes to in a list of `count` entries from `current` (-1: none
// chosen, when Next and First go to the first entry, Previous and Last to the last).
// -1 for an empty list; `current` itself at the list's ends.
int stepTarget(KeyAction action, int current, int count);

// The entry `notches` wheel notches go to (positive: on towards the end), within the list.
int wheelTarget(int current, int count, int notches);

// Turns a wheel's angle deltas into whole notches: a classic wheel sends 120 eighths of a degree
// a notch, a fine-grained one (a touchpad, a free-spinning wheel) parts of that, which add up.
class WheelNotches {
public:
    static constexpr int kNotch = 120; // eighths of a degree
    // The notches `angleDelta` (Qt's: positive away from the user) completes; positive for the
    // steps towards the list's end, as turning the wheel towards oneself scrolls down.
    int add(int angleDelta);

private:
    int m_rest = 0;
};

} // namespace bb
