/*
 * Measures all runs first, then copies them into a single buffer, inside the message or allocated.
 */
#include "surface/RepeatedWrite.h"

#include <cstring>
#include <limits>

namespace nimbrel::surface {

Result<termio::IoMessage> repeatedWrite(Allocator& allocator, std::span<const RepeatedBytes> runs) noexcept {
  constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
  std::size_t length = 0;
  for (const RepeatedBytes& run : runs) {
    // An empty run would divide by zero below, and adds nothing.
    if (run.bytes.empty()) continue;
    // Dividing the space left avoids a product that could itself wrap around.
    if (run.count > (most - length) / run.bytes.size()) return fail(Error::OutOfMemory);
    length += std::size_t(run.count) * run.bytes.size();
  }

  termio::IoMessage message{};
  std::uint8_t* out = nullptr;
  if (length <= termio::IoMessage::max_small_write) {
    message = {.write_small = {.data = {}, .len = std::uint8_t(length)}};
    out = message.write_small.data.data();
  } else {
    // A failed allocation returns here, before the message owns anything.
    out = TRY(allocator.allocArray<std::uint8_t>(length)).data();
    message = {.write_alloc = {.allocator = &allocator, .data = out, .len = length}};
  }
  for (const RepeatedBytes& run : runs) {
    // Skipped again, or a large count would loop over nothing.
    if (run.bytes.empty()) continue;
    for (std::uint64_t i = 0; i < run.count; ++i) {
      std::memcpy(out, run.bytes.data(), run.bytes.size());
      out += run.bytes.size();
    }
  }
  return message;
}

}  // namespace nimbrel::surface
