#pragma once

// The one HarfBuzz buffer a shaper fills for every run: UTF-16 text in,
// positioned glyphs out. It keeps its storage between runs.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "base/Error.h"
#include "platform/fonts/FeatureList.h"
#include "platform/fonts/ShapingFont.h"

struct hb_buffer_t;

namespace nimbrel::platform::fonts {

// One glyph of a shaped run, in 64ths of a pixel.
struct ShapedGlyph {
  std::uint32_t glyph = 0;
  // The index of the first UTF-16 unit of the text the glyph stands for.
  std::uint32_t cluster = 0;
  std::int32_t x_advance = 0;
  std::int32_t x_offset = 0;
  std::int32_t y_offset = 0;
};

class ShapingBuffer {
 public:
  // OutOfMemory.
  [[nodiscard]] static Result<ShapingBuffer> create() noexcept;

  ShapingBuffer(ShapingBuffer&& other) noexcept : buffer_(std::exchange(other.buffer_, nullptr)) {}
  ShapingBuffer& operator=(ShapingBuffer&& other) noexcept;
  ShapingBuffer(const ShapingBuffer&) = delete;
  ShapingBuffer& operator=(const ShapingBuffer&) = delete;
  ~ShapingBuffer();

  // Shapes the text left to right, whatever its script's direction, as one
  // run. OutOfMemory, after which the glyphs are none.
  [[nodiscard]] Result<void> shape(const ShapingFont& font, std::span<const std::uint16_t> utf16,
                                   const FeatureList& features) noexcept;

  std::size_t glyphCount() const noexcept;
  ShapedGlyph glyph(std::size_t index) const noexcept;

 private:
  explicit ShapingBuffer(hb_buffer_t* buffer) noexcept : buffer_(buffer) {}

  hb_buffer_t* buffer_;
};

}  // namespace nimbrel::platform::fonts
