#pragma once

// A screen's Cell window: the cell a coordinate space and position pick, with
// what its page holds for it. The pick is clamped to the space every frame.

#include "inspector/Inspector.h"
#include "terminal/Screen.h"

namespace nimbrel::inspector {

void renderCellInspector(Inspector::CellPick& pick, const terminal::Screen& screen);

}  // namespace nimbrel::inspector
