/*
 * Wraps a HarfBuzz buffer that is refilled for each run: shape() empties it, adds the text, fixes
 * its properties and lets HarfBuzz replace the text with glyphs, which glyphCount() and glyph()
 * then read from the same buffer until the next shape().
 */
#include "platform/fonts/ShapingBuffer.h"

#include <hb.h>

#include <limits>

namespace nimbrel::platform::fonts {

Result<ShapingBuffer> ShapingBuffer::create() noexcept {
  hb_buffer_t* const buffer = hb_buffer_create();
  // HarfBuzz does not return null on failure but an inert empty buffer, so this check is what
  // finds it.
  if (!hb_buffer_allocation_successful(buffer)) {
    hb_buffer_destroy(buffer);
    return fail(Error::OutOfMemory);
  }
  return ShapingBuffer(buffer);
}

ShapingBuffer& ShapingBuffer::operator=(ShapingBuffer&& other) noexcept {
  if (this != &other) {
    hb_buffer_destroy(buffer_);
    buffer_ = std::exchange(other.buffer_, nullptr);
  }
  return *this;
}

// Destroying null is a no-op.
ShapingBuffer::~ShapingBuffer() { hb_buffer_destroy(buffer_); }

Result<void> ShapingBuffer::shape(const ShapingFont& font, std::span<const std::uint16_t> utf16,
                                  const FeatureList& features) noexcept {
  hb_buffer_reset(buffer_);
  // HarfBuzz takes lengths as int. The reset comes first, so a refusal here also leaves no glyphs
  // of the last run.
  if (utf16.size() > std::size_t(std::numeric_limits<int>::max())) return fail(Error::OutOfMemory);
  const int length = int(utf16.size());
  hb_buffer_add_utf16(buffer_, utf16.data(), length, 0, length);
  hb_buffer_guess_segment_properties(buffer_);
  // Replaces the direction guessed from the script; the guessed script and language stay.
  hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);

  hb_shape(font.harfBuzz(), buffer_, features.data(), unsigned(features.size()));
  if (!hb_buffer_allocation_successful(buffer_)) {
    hb_buffer_reset(buffer_);
    return fail(Error::OutOfMemory);
  }
  return {};
}

std::size_t ShapingBuffer::glyphCount() const noexcept { return hb_buffer_get_length(buffer_); }

// The index must be below glyphCount(); it is not checked.
ShapedGlyph ShapingBuffer::glyph(std::size_t index) const noexcept {
  const hb_glyph_info_t& info = hb_buffer_get_glyph_infos(buffer_, nullptr)[index];
  const hb_glyph_position_t& position = hb_buffer_get_glyph_positions(buffer_, nullptr)[index];
  return {info.codepoint, info.cluster, position.x_advance, position.x_offset, position.y_offset};
}

}  // namespace nimbrel::platform::fonts
