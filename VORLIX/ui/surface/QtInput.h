#pragma once

// Qt's input values as the core's: modifier sets, mouse buttons and the
// momentum of a scroll.

#include <QtCore/Qt>

#include "bridge/Input.h"

namespace vorlix::ui {

// Qt's shift, control, alt and meta, caps lock as XKB's lock state has it
// (Qt reports none), and the right-hand bits of `sides`, each kept whether
// or not its modifier is held. Num lock is never set.
Input::Mods modsFromQt(Qt::KeyboardModifiers modifiers, bool capsLocked, Input::Mods sides = {});

// Left, right and middle; back, forward and the two extra buttons as eight
// to eleven; any other button unknown.
Input::MouseButton mouseButtonFromQt(Qt::MouseButton button);

// The momentum of a run of wheel events: changed while Qt reports momentum,
// ended when the run that had momentum ends, none otherwise.
class ScrollMomentumTracker {
 public:
  Input::Momentum next(Qt::ScrollPhase phase);

 private:
  bool coasting_ = false;
};

}  // namespace vorlix::ui
