/*
 * Holds the installed transcoder in an atomic pointer and works out the size of a scaled picture.
 */
#include "platform/ImageTranscoder.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace vorlix {
namespace {

// Read by fitting on any thread, written at start-up and by tests.
std::atomic<ImageTranscoder*> installed_image_transcoder{nullptr};

// Multiplies in double, so large sides cannot overflow. 4000 by 3000 fitted to 1000 gives 750;
// 5000 by 1 gives 0.2, raised to 1.
int proportional(int side, int longer, int longestSide) {
  const double scaled = std::round(static_cast<double>(side) * longestSide / longer);
  return std::max(1, static_cast<int>(scaled));
}

}  // namespace

ImageTranscoder::Size ImageTranscoder::scaledSize(Size size, int longestSide) {
  // Also keeps a zero out of the division.
  if (size.width <= 0 || size.height <= 0) return size;
  if (size.width >= size.height) return {longestSide, proportional(size.height, size.width, longestSide)};
  return {proportional(size.width, size.height, longestSide), longestSide};
}

void ImageTranscoder::install(ImageTranscoder* transcoder) { installed_image_transcoder.store(transcoder); }

ImageTranscoder* ImageTranscoder::installed() { return installed_image_transcoder.load(); }

}  // namespace vorlix
