#pragma once

// The output of one command, as shell prompt marks delimit it: what a triple
// click with super selects.

#include <optional>

#include "terminal/Screen.h"

namespace nimbrel::surface {

// From the first to the last output cell with text between the prompt above
// `pin` and the next one, or, with no prompt above, between the top of the
// scrollback and the first prompt below. None when `pin`'s cell is not
// output (a prompt or its input), when no prompt bounds it on either side,
// or when the block has no output text.
std::optional<terminal::Selection> commandOutputAround(const terminal::Screen& screen,
                                                       const terminal::Pin& pin) noexcept;

}  // namespace nimbrel::surface
