#pragma once

// The commands the command palette offers unless the configuration empties
// the list, ordered by title ignoring letter case.

#include <array>

#include "input/Command.h"

namespace nimbrel::config {

extern const std::array<input::Command, 88> default_commands;

}  // namespace nimbrel::config
