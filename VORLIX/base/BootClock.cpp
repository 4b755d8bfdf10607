/*
 * Reads CLOCK_BOOTTIME and joins its seconds and nanoseconds into one duration.
 */
#include "base/BootClock.h"

#include <time.h>

namespace vorlix {

std::chrono::nanoseconds bootClockNow() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace vorlix
