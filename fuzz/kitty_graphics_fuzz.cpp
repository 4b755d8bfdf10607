// Reads its input as APC strings, each ended by ESC, fed byte by byte through
// the APC handler. A command that transmits its data directly is loaded and
// completed (inflate, PNG, checks); every other medium must be refused
// without a look at the file system, since no medium but the payload is
// accepted. The first byte chooses the payload limit and whether allocations
// fail now and then. Every image must hold exactly its pixels, and after each
// string nothing may stay allocated but what the caller holds.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "DiscardLog.h"
#include "FuzzAllocator.h"
#include "platform/Environment.h"
#include "terminal/kitty/ApcHandler.h"
#include "terminal/kitty/ImageStorage.h"
#include "terminal/kitty/LoadingImage.h"

namespace nimbrel::terminal::kitty::graphics {
namespace {

using fuzzing::FuzzAllocator;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "kitty_graphics_fuzz: %s\n", what);
  std::abort();
}

void load(FuzzAllocator& allocator, const Command& command) {
  const Transmission* const transmission = command.transmission();
  if (transmission == nullptr) return;
  Result<LoadingImage> loading = LoadingImage::init(allocator, command, {}, platform::processEnvironment());
  if (transmission->medium != Transmission::Medium::direct) {
    require(!loading && loading.error() == Error::UnsupportedMedium, "a medium that was not accepted");
    return;
  }
  if (!loading) return;
  const Result<Image> image = loading->complete(ImageStorage::default_limit);
  require(loading->buffer.empty(), "complete left its buffer");
  if (!image) return;
  require(image->width >= 1 && image->width <= LoadingImage::max_dimension && image->height >= 1 &&
              image->height <= LoadingImage::max_dimension,
          "an image size out of range");
  require(image->compression == Transmission::Compression::none && image->format != Transmission::Format::png,
          "an image left encoded");
  require(image->data.size() == std::size_t(image->width) * image->height * bytesPerPixel(image->format),
          "an image whose data is not its pixels");
}

void run(std::span<const std::uint8_t> input, std::size_t max_payload, FuzzAllocator& allocator) {
  apc::Handler handler(max_payload);
  handler.start();
  for (const std::uint8_t byte : input) {
    if (byte != 0x1B) {
      handler.feed(allocator, byte);
      continue;
    }
    if (std::optional<Command> command = handler.complete()) {
      require(command->data.size() <= max_payload, "a payload over its limit");
      load(allocator, *command);
    }
    require(allocator.live_bytes == 0, "memory held after a string");
    handler.start();
  }
}

}  // namespace
}  // namespace nimbrel::terminal::kitty::graphics

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nimbrel::terminal::kitty::graphics;
  static const bool quiet = (nimbrel::fuzzing::discardLogLines(), true);
  (void)quiet;
  if (size == 0) return 0;
  const std::size_t max_payload = std::size_t(1) << (8 + data[0] % 8);
  // Blocks over 64 MiB fail, so that a bomb costs little time.
  FuzzAllocator allocator(data[0] / 8 % 4 == 0 ? 1 + data[0] % 7 : 0, std::size_t(64) << 20);
  run({data + 1, size - 1}, max_payload, allocator);
  return 0;
}
