#pragma once

// Random valid batches for the compositor tests: premultiplied, so no colour
// exceeds its alpha, with the extremes (0, full, colour equal to alpha) drawn
// often enough that every special case of the operators comes up.

#include <cstdint>
#include <random>

#include "font/sprite/raster/Batch.h"

namespace nimbrel::raster {

inline std::uint16_t randomUpTo(std::mt19937& random, std::uint16_t high) {
  switch (std::uniform_int_distribution<int>(0, 7)(random)) {
    case 0:
      return 0;
    case 1:
      return high;
    default:
      return std::uint16_t(std::uniform_int_distribution<int>(0, high)(random));
  }
}

inline IntBatch randomIntBatch(std::mt19937& random) {
  IntBatch batch;
  for (std::size_t i = 0; i < batch_size; ++i) {
    const std::uint16_t alpha = randomUpTo(random, 255);
    batch.planes[alpha_plane][i] = alpha;
    for (std::size_t c = 0; c < colour_planes; ++c) batch.planes[c][i] = randomUpTo(random, alpha);
  }
  return batch;
}

// The same pixels as floats 0..1.
inline FloatBatch toFloat(const IntBatch& batch) {
  FloatBatch result;
  for (std::size_t p = 0; p < batch.planes.size(); ++p) {
    for (std::size_t i = 0; i < batch_size; ++i) result.planes[p][i] = float(batch.planes[p][i]) / 255.0f;
  }
  return result;
}

}  // namespace nimbrel::raster
