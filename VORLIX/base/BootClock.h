#pragma once

// The continuous clock: CLOCK_BOOTTIME keeps counting while the machine is
// suspended, where the steady clock stops.

#include <chrono>

namespace vorlix {

std::chrono::nanoseconds bootClockNow();

}  // namespace vorlix
