#pragma once

#include <cstdint>

namespace nimbrel::terminal::osc {

// How an OSC string ended. Commands that are answered record it so that the
// reply ends the same way.
enum class Terminator : std::uint8_t { st, bel };

}  // namespace nimbrel::terminal::osc
