#pragma once

// A run of consecutive pixels of one surface row, borrowed from the surface,
// and the moves of 16-pixel batches between it and the compositors' planes.

#include <cstddef>
#include <cstdint>

#include "font/sprite/raster/Batch.h"
#include "font/sprite/raster/PixelFormat.h"

namespace nimbrel::raster {

struct PixelSpan {
  PixelFormat format = PixelFormat::argb;
  // The first pixel's word (word formats) or byte; none when empty.
  std::uint8_t* data = nullptr;
  // Packed formats: the bytes the run touches, and the first pixel's place
  // in its byte, counted in pixels.
  std::size_t bytes = 0;
  std::uint8_t offset = 0;
  std::size_t len = 0;

  // The 16 pixels from `at` (at + 16 ≤ len) as planes of 0..255: alpha-only
  // pixels are black with their alpha widened, formats without alpha opaque.
  IntBatch loadBatch(std::size_t at) const noexcept;
  // The n pixels from `at` (1 ≤ n ≤ 15) in lanes 0..n-1, every other lane
  // zero (opaque black for formats without alpha). Reads nothing past them.
  IntBatch loadPartial(std::size_t at, std::size_t n) const noexcept;
  // The low byte of each lane goes back into the pixels; the packed formats
  // keep the top bits of the alpha and leave the pixels around them alone.
  void storeBatch(const IntBatch& batch, std::size_t at) const noexcept;
  void storePartial(const IntBatch& batch, std::size_t at, std::size_t n) const noexcept;
};

}  // namespace nimbrel::raster
