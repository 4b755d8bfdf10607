#pragma once

// The last frame a readback surface showed, as an image of its own. Main
// thread.

#include <cstdint>
#include <span>
#include <vector>

#include "base/Signal.h"

namespace vorlix {

class PixelFrame {
 public:
  struct Image {
    // Top row first, 4 bytes a pixel (RGBA, premultiplied), width * 4 a row.
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double scale = 1.0;
    std::uint64_t generation = 0;
  };

  PixelFrame() = default;
  PixelFrame(const PixelFrame&) = delete;
  PixelFrame& operator=(const PixelFrame&) = delete;

  // Copies the pixels, which live only for the call.
  void show(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height, double scale,
            std::uint64_t generation);

  // Frees the image while nothing shows it; the next frame shown replaces it.
  void release() { image_ = Image{}; }

  const Image& image() const { return image_; }
  bool empty() const { return image_.rgba.empty(); }
  // Frames shown since the pane was made.
  std::uint64_t shownCount() const { return shown_count_; }

  // After every frame shown: the canvas schedules a paint.
  Signal<> shown;

 private:
  Image image_;
  std::uint64_t shown_count_ = 0;
};

}  // namespace vorlix
