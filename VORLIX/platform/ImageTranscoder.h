#pragma once

// Decoding, scaling and encoding of images, for pictures that must be made
// smaller before they leave the process. The interface installs its backend
// while it lives; with none installed nothing can be transcoded. install on
// the main thread; the rest from any thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vorlix {

class ImageTranscoder {
 public:
  // A decoded picture, read back only by the transcoder that made it.
  class Picture {
   public:
    virtual ~Picture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
  };

  struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
  };

  virtual ~ImageTranscoder() = default;

  // The first frame, turned as the file's orientation says, decoded from the
  // full image (never from a thumbnail embedded in it); none for bytes that
  // are no image.
  virtual std::unique_ptr<Picture> decode(std::span<const std::uint8_t> bytes) const = 0;
  // The picture with its longer side made `longestSide` (scaledSize); none
  // when it cannot be scaled.
  virtual std::unique_ptr<Picture> scaled(const Picture& picture, int longestSide) const = 0;
  // The encoded file; none when encoding fails. Quality runs from 0 to 100.
  virtual std::optional<std::vector<std::uint8_t>> encodePng(const Picture& picture) const = 0;
  virtual std::optional<std::vector<std::uint8_t>> encodeJpeg(const Picture& picture, int quality) const = 0;

  // `size` with its longer side made `longestSide` and the other one kept in
  // proportion, rounded to the nearest pixel and at least one.
  static Size scaledSize(Size size, int longestSide);

  static void install(ImageTranscoder* transcoder);
  static ImageTranscoder* installed();
};

}  // namespace vorlix
