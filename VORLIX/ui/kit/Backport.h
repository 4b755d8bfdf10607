#pragma once

// The newer view modifiers, pointer styles and key-press handlers, for any
// widget:
//
//   Backport::pointerStyle(*divider, CursorStyle::resizeLeftRight);
//   Backport::onKeyPress(*list, BackportKeyPressPhase::down, [](KeyModifiers held) {
//     return held.command ? BackportKeyPressResult::handled : BackportKeyPressResult::ignored;
//   });

#include <QtCore/QFlags>
#include <functional>
#include <optional>

#include "base/CursorStyle.h"
#include "base/KeyModifiers.h"

class QWidget;

namespace vorlix::ui {

// `ignored` lets the key go on to the widget and its parents; `handled`
// stops it.
enum class BackportKeyPressResult { handled, ignored };

enum class BackportKeyPressPhase {
  down = 1 << 0,
  // Each press the held key's auto-repeat makes.
  repeat = 1 << 1,
  up = 1 << 2,
};
Q_DECLARE_FLAGS(BackportKeyPressPhases, BackportKeyPressPhase)
Q_DECLARE_OPERATORS_FOR_FLAGS(BackportKeyPressPhases)

inline constexpr BackportKeyPressPhases allKeyPressPhases =
    BackportKeyPressPhase::down | BackportKeyPressPhase::repeat | BackportKeyPressPhase::up;

namespace Backport {

// The pointer over the widget for the style; nothing gives the widget back
// the pointer of its parent.
void pointerStyle(QWidget& widget, std::optional<CursorStyle> style);

using KeyPressAction = std::function<BackportKeyPressResult(KeyModifiers held)>;

// Runs the action for each key event of the phases that reaches the widget,
// before the widget sees it. The action may delete the widget.
void onKeyPress(QWidget& widget, BackportKeyPressPhases phases, KeyPressAction action);

}  // namespace Backport

}  // namespace vorlix::ui
