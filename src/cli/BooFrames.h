#pragma once

// The boo action's animation: text frames stored raw-deflated in the
// program, unpacked when the action starts.

#include <cstdint>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"

namespace nimbrel::cli::boo {

// The animation, inflated from the data stored in the program, and its
// frames: slices of that text, in order. Owns both; moves only.
class Frames {
 public:
  // Raw-inflates the stored data and splits it at every 0x01 byte.
  // OutOfMemory, or DecompressionFailed when the stored stream is damaged.
  [[nodiscard]] static Result<Frames> inflate(Allocator& allocator) noexcept;
  // The same for `deflated`, a raw DEFLATE stream (no zlib or gzip
  // wrapper) that must end within it.
  [[nodiscard]] static Result<Frames> inflateRaw(std::span<const std::uint8_t> deflated,
                                                 Allocator& allocator) noexcept;

  Frames(Frames&& other) noexcept;
  Frames& operator=(Frames&& other) noexcept;
  ~Frames() { release(); }

  std::span<const std::string_view> frames() const noexcept { return frames_.items(); }

 private:
  explicit Frames(Allocator& allocator) noexcept : allocator_(&allocator) {}
  [[nodiscard]] Result<void> split() noexcept;
  void release() noexcept;

  Allocator* allocator_;
  GrowableArray<char> text_;
  GrowableArray<std::string_view> frames_;
};

}  // namespace nimbrel::cli::boo
