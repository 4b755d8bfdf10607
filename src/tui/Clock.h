#pragma once

// The kit's clock for timer deadlines: monotonic, so that a change of the
// wall clock neither stalls timers nor fires them all at once.

#include <cstdint>

namespace nimbrel::tui {

[[nodiscard]] std::int64_t monotonicMilliseconds() noexcept;

}  // namespace nimbrel::tui
