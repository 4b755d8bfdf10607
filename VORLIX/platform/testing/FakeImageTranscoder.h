#pragma once

// An image transcoder whose pictures the test describes: every decode gives
// a picture of `decoded` (none: the bytes are no image), and each encoding
// gives as many bytes as `encodedBytes` says for it (0: it fails). It keeps
// what it was asked, and is the installed transcoder while it lives.

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ImageTranscoder.h"

namespace vorlix::testing {

class FakeImageTranscoder final : public ImageTranscoder {
 public:
  // One encoding asked for: "png" or "jpeg", its quality (0 for PNG) and
  // the size of the picture encoded.
  struct Attempt {
    std::string format;
    int quality = 0;
    Size size;
    friend bool operator==(const Attempt&, const Attempt&) = default;
  };

  FakeImageTranscoder() : previous_(installed()) { install(this); }
  ~FakeImageTranscoder() override { install(previous_); }
  FakeImageTranscoder(const FakeImageTranscoder&) = delete;
  FakeImageTranscoder& operator=(const FakeImageTranscoder&) = delete;

  std::optional<Size> decoded = Size{100, 100};
  std::function<std::size_t(const Attempt&)> encodedBytes = [](const Attempt&) { return std::size_t{1000}; };

  std::vector<Attempt> attempts() const {
    const std::lock_guard guard(lock_);
    return attempts_;
  }
  // The longest sides pictures were scaled to, in order.
  std::vector<int> scales() const {
    const std::lock_guard guard(lock_);
    return scales_;
  }

  std::unique_ptr<Picture> decode(std::span<const std::uint8_t> /*bytes*/) const override {
    if (!decoded) return nullptr;
    return std::make_unique<SizedPicture>(*decoded);
  }
  std::unique_ptr<Picture> scaled(const Picture& picture, int longestSide) const override {
    const std::lock_guard guard(lock_);
    scales_.push_back(longestSide);
    return std::make_unique<SizedPicture>(scaledSize({picture.width(), picture.height()}, longestSide));
  }
  std::optional<std::vector<std::uint8_t>> encodePng(const Picture& picture) const override {
    return encode({"png", 0, {picture.width(), picture.height()}});
  }
  std::optional<std::vector<std::uint8_t>> encodeJpeg(const Picture& picture, int quality) const override {
    return encode({"jpeg", quality, {picture.width(), picture.height()}});
  }

 private:
  struct SizedPicture final : Picture {
    explicit SizedPicture(Size size) : size(size) {}
    int width() const override { return size.width; }
    int height() const override { return size.height; }
    Size size;
  };

  // The bytes repeat the quality, so a result tells which attempt it was.
  std::optional<std::vector<std::uint8_t>> encode(Attempt attempt) const {
    const std::size_t count = encodedBytes(attempt);
    const auto filler = static_cast<std::uint8_t>(attempt.quality);
    const std::lock_guard guard(lock_);
    attempts_.push_back(std::move(attempt));
    if (count == 0) return std::nullopt;
    return std::vector<std::uint8_t>(count, filler);
  }

  mutable std::mutex lock_;
  mutable std::vector<Attempt> attempts_;
  mutable std::vector<int> scales_;
  ImageTranscoder* previous_;
};

}  // namespace vorlix::testing
