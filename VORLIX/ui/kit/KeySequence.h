#pragma once

// The application's shortcuts as Qt's: control is Ctrl, option Alt, command
// the Super key (Qt's Meta, held only by a binding the user writes), and
// named keys their Qt keys.

#include <QtGui/QKeySequence>

#include <optional>

#include "base/KeyboardShortcut.h"

namespace vorlix::ui {

QKeySequence keySequenceFor(const KeyboardShortcut& shortcut);
// The key equivalent of a pressed Qt key: a named key's, or the character
// of a character key, letters in lower case (shift is a modifier); none for
// the keys no shortcut names.
std::optional<KeyEquivalent> keyEquivalentFor(Qt::Key key);

}  // namespace vorlix::ui
