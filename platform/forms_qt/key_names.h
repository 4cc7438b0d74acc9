// Key names of screen definitions ("button A \"Pesquisar\" key F3",
// "key PageDown N") as Qt key sequences. A name is an optional chain of
// "Ctrl-", "Alt-" and "Shift-" before one key: Enter, Escape, Tab, Backspace,
// Insert, Delete, Home, End, PageUp, PageDown, Up, Down, Left, Right, Space,
// F1 to F24, a letter or a digit. Letter case does not matter.
#pragma once

#include <QKeySequence>
#include <QList>
#include <string_view>

namespace qv::forms_qt {

// The sequences a name stands for (Enter is both the main and the keypad
// key); empty for a name that is not a key.
QList<QKeySequence> KeySequences(std::string_view name);

// True for plain Enter and plain Escape, which a screen handles itself: Enter
// chooses a row of a pick list or moves on to the next field when no action
// takes it, Escape closes a screen that offers no action.
bool IsEnterKey(std::string_view name);
bool IsEscapeKey(std::string_view name);

}  // namespace qv::forms_qt
