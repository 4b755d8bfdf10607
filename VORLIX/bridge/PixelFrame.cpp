#include "bridge/PixelFrame.h"

#include "base/MainThread.h"

namespace vorlix {

void PixelFrame::show(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height, double scale,
                      std::uint64_t generation) {
  assertMainThread("PixelFrame::show");
  // assign keeps the buffer of the frame before, which has the same size.
  image_.rgba.assign(rgba.begin(), rgba.end());
  image_.width = width;
  image_.height = height;
  image_.scale = scale;
  image_.generation = generation;
  ++shown_count_;
  shown.emit();
}

}  // namespace vorlix
