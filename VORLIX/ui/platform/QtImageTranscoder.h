#pragma once

// Images decoded, scaled and encoded by Qt's image plug-ins, installed while
// it lives. Safe from any thread: every call works on images of its own.

#include "platform/ImageTranscoder.h"

namespace vorlix::ui {

class QtImageTranscoder final : public ImageTranscoder {
 public:
  QtImageTranscoder();
  ~QtImageTranscoder() override;
  QtImageTranscoder(const QtImageTranscoder&) = delete;
  QtImageTranscoder& operator=(const QtImageTranscoder&) = delete;

  std::unique_ptr<Picture> decode(std::span<const std::uint8_t> bytes) const override;
  std::unique_ptr<Picture> scaled(const Picture& picture, int longestSide) const override;
  std::optional<std::vector<std::uint8_t>> encodePng(const Picture& picture) const override;
  std::optional<std::vector<std::uint8_t>> encodeJpeg(const Picture& picture, int quality) const override;

 private:
  ImageTranscoder* previous_;
};

}  // namespace vorlix::ui
