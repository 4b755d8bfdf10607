#pragma once

// The application's modifier keys to and from Qt's. Qt reports no Caps Lock,
// so it is never set.

#include <QtCore/Qt>

#include "base/KeyModifiers.h"

namespace vorlix::ui {

KeyModifiers keyModifiers(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers qtModifiers(const KeyModifiers& modifiers);

}  // namespace vorlix::ui
