#pragma once

// One io write carrying runs of repeated bytes: the arrows of a prompt click
// or of a wheel notch on the alternate screen, and the wheel reports of one
// scroll. One message for all of them, so that a long run queues one write
// and one wakeup while the renderer-state mutex is held, not one per copy.

#include <cstdint>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "termio/IoMessage.h"

namespace nimbrel::surface {

struct RepeatedBytes {
  std::span<const std::uint8_t> bytes;
  std::uint64_t count = 0;

  static RepeatedBytes ofText(std::string_view text, std::uint64_t count) noexcept {
    return {.bytes = {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, .count = count};
  }
};

// The runs in order, each `count` times, as one write: inline when they fit,
// else in memory of `allocator` that the message owns. An empty write when
// the runs hold no bytes. OutOfMemory.
[[nodiscard]] Result<termio::IoMessage> repeatedWrite(Allocator& allocator,
                                                      std::span<const RepeatedBytes> runs) noexcept;

}  // namespace nimbrel::surface
