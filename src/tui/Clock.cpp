#include "tui/Clock.h"

#include <chrono>

namespace nimbrel::tui {

std::int64_t monotonicMilliseconds() noexcept {
  const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count();
}

}  // namespace nimbrel::tui
