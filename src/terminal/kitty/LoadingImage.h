#pragma once

// An image being received: it starts from a transmission command, reading
// the data the command carries or names (its payload, a file, a temporary
// file or a shared memory object), takes further chunks, and on completion
// is inflated, decoded and checked into an Image.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "platform/Environment.h"
#include "terminal/kitty/ByteBuffer.h"
#include "terminal/kitty/Command.h"
#include "terminal/kitty/Image.h"

namespace nimbrel::terminal::kitty::graphics {

// The media, besides the payload itself, that a storage accepts.
struct MediaSet {
  bool file = false;
  bool temporary_file = false;
  bool shared_memory = false;

  bool accepts(Transmission::Medium medium) const noexcept;
};

class LoadingImage {
 public:
  // The most bytes a loading image holds, and reads from any medium.
  static constexpr std::size_t max_size = 419'430'400;
  // The most pixels either way.
  static constexpr std::uint32_t max_dimension = 10'000;

  // Starts from `command`, a query, transmit or transmit_and_display, and
  // reads what its medium holds now. TMPDIR and TMP come from
  // `environment`. UnsupportedMedium when `accepted` lacks the medium;
  // TemporaryFileNotInTempDir, TemporaryFileNotNamedCorrectly; InvalidData
  // for any other refusal or failure of a medium (the details logged);
  // OutOfMemory. A temporary file of the user's that passes the path and
  // name checks is deleted, and a shared memory object that opens is
  // unlinked, whether reading it then works or not.
  [[nodiscard]] static Result<LoadingImage> init(Allocator& allocator, const Command& command, MediaSet accepted,
                                                 const platform::Environment& environment) noexcept;

  // Appends a chunk. InvalidData (logged) when the total would pass
  // max_size, and nothing is appended; OutOfMemory.
  [[nodiscard]] Result<void> addData(std::span<const std::uint8_t> bytes) noexcept;

  // The finished image, its pixels handed over: inflated when compressed,
  // decoded when PNG (taking the PNG's size), checked against its size, and
  // stamped with the time. An image whose pixels would pass
  // `storage_limit`, the most its storage holds, is refused with
  // OutOfMemory as soon as their size is known (declared by the command,
  // or read from the PNG's header), before any inflating or decoding.
  // DecompressionFailed, InvalidData, DimensionsRequired,
  // DimensionsTooLarge, InternalError, OutOfMemory. Whatever the outcome,
  // the loading image holds nothing afterwards.
  [[nodiscard]] Result<Image> complete(std::uint64_t storage_limit) noexcept;

  // The image being built; its data stays empty until complete.
  Image image;
  // The bytes received so far.
  ByteBuffer buffer;
  // For transmit_and_display: where to show the image once complete.
  std::optional<Display> display;
  Quiet quiet = Quiet::all;

 private:
  explicit LoadingImage(Allocator& allocator) noexcept : image(allocator), buffer(allocator) {}

  // The pixels' size that the command declares for a raw format, when the
  // size checks will accept its dimensions.
  std::optional<std::uint64_t> declaredSize() const noexcept;
  [[nodiscard]] Result<void> inflateData(std::uint64_t storage_limit) noexcept;
  [[nodiscard]] Result<void> decodePngData(std::uint64_t storage_limit) noexcept;
  [[nodiscard]] Result<void> checkSize() const noexcept;
  [[nodiscard]] Result<Image> finish(std::uint64_t storage_limit) noexcept;
};

}  // namespace nimbrel::terminal::kitty::graphics
