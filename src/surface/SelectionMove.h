#pragma once

// Moving the moving end of a selection, its second one, by a direction of
// the adjust_selection binding; the first end stays where it is.

#include "input/ActionParameters.h"
#include "terminal/Pin.h"
#include "terminal/Screen.h"

namespace nimbrel::surface {

using SelectionMove = input::Binding::AdjustSelection;

// Where `move` takes a selection end at `end`, a cell of the screen's page
// list.
terminal::Pin movedSelectionEnd(const terminal::Screen& screen, const terminal::Pin& end, SelectionMove move) noexcept;

// Moves the moving end of the screen's selection in place; nothing without
// a selection.
void moveSelectionEnd(terminal::Screen& screen, SelectionMove move) noexcept;

}  // namespace nimbrel::surface
