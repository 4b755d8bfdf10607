#pragma once

// A kitty graphics image as the storage keeps it: its ids, size, format and
// pixels, and when it was completed.

#include <compare>
#include <cstdint>

#include "base/Allocator.h"
#include "terminal/kitty/ByteBuffer.h"
#include "terminal/kitty/Command.h"

namespace nimbrel::terminal::kitty::graphics {

// A reading of the monotonic clock, which stops while the system sleeps.
struct MonotonicTime {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;

  auto operator<=>(const MonotonicTime&) const = default;
};

struct Image {
  explicit Image(Allocator& allocator) noexcept : data(allocator) {}

  std::uint32_t image_id = 0;
  std::uint32_t image_number = 0;
  std::uint32_t width = 0;   // pixels
  std::uint32_t height = 0;  // pixels
  Transmission::Format format = Transmission::Format::rgba;
  Transmission::Compression compression = Transmission::Compression::none;
  // The pixels, rows top first: width × height × bytes per pixel once complete.
  ByteBuffer data;
  // When the image was completed; eviction goes by it.
  MonotonicTime transmit_time;
  // The storage chose the id, and the command gave no image number.
  bool implicit_id = false;
};

}  // namespace nimbrel::terminal::kitty::graphics
