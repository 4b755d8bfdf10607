#pragma once

// The one translation of the application's shortcuts into Qt's: command is
// Super (Meta), control Ctrl, option Alt, and named keys their Qt keys.

#include <QtGui/QKeySequence>

#include "base/KeyboardShortcut.h"

namespace vorlix::ui {

QKeySequence keySequenceFor(const KeyboardShortcut& shortcut);

}  // namespace vorlix::ui
