#pragma once

// The one translation of the application's shortcuts into Qt's: command is
// Super (Meta), control Ctrl, option Alt, and named keys their Qt keys.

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
