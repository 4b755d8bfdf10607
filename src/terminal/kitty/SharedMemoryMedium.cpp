// The shared memory medium. The object is read through its descriptor
// rather than mapped: an object that its owner shrinks meanwhile then reads
// short instead of faulting the process. The client leaves the object to the
// terminal, so once it has been opened its name is unlinked whether it could
// be read or not: a refused object would otherwise stay for good.

#include <algorithm>
#include <cstring>

#include "platform/File.h"
#include "platform/log/Log.h"
#include "terminal/kitty/Media.h"

namespace nimbrel::terminal::kitty::graphics {

namespace {

constexpr Scope memory_scope = "kitty_gfx";
// With its terminating zero the name fits 1024 bytes.
constexpr std::size_t max_name_length = 1023;

// Reads `length` bytes from the current position, fewer if the object ends.
Result<void> readExactly(ByteBuffer& buffer, platform::File& object, std::size_t length) {
  TRY(buffer.reserve(length, buffer.size() + length));
  std::size_t read = 0;
  while (read < length) {
    const std::span<std::uint8_t> spare = buffer.spare().first(length - read);
    const std::size_t count = TRY(object.read({reinterpret_cast<char*>(spare.data()), spare.size()}));
    if (count == 0) break;
    buffer.commit(count);
    read += count;
  }
  return {};
}

// Reads the opened `object` as its transmission asks, when its size allows.
Result<void> readObject(ByteBuffer& buffer, platform::File& object, std::string_view name,
                        const Transmission& transmission, std::size_t limit) {
  const Result<platform::File::Status> status = object.status();
  if (!status) {
    log(Level::warning, memory_scope, "unable to fstat shared memory {}: {}", name, status.error());
    return fail(Error::InvalidData);
  }
  if (status->size < 1) return fail(Error::InvalidData);
  if (transmission.format != Transmission::Format::png) {
    const std::uint64_t expected =
        std::uint64_t(transmission.width) * transmission.height * bytesPerPixel(transmission.format);
    if (status->size < expected) {
      log(Level::warning, memory_scope, "shared memory size too small expected={} actual={}", expected, status->size);
      return fail(Error::InvalidData);
    }
  }

  // From the offset, `size` bytes or to the end, never past the end: an
  // offset beyond it reads nothing.
  const std::uint64_t offset = std::min<std::uint64_t>(transmission.offset, status->size);
  const std::uint64_t available = status->size - offset;
  const std::uint64_t length = transmission.size == 0 ? available : std::min<std::uint64_t>(transmission.size, available);
  if (buffer.size() + length > limit) {
    log(Level::warning, memory_scope, "image data too large max_size={}", limit);
    return fail(Error::InvalidData);
  }
  const Result<void> read = [&]() -> Result<void> {
    TRY(object.seek(offset));
    return readExactly(buffer, object, std::size_t(length));
  }();
  if (!read) {
    if (read.error() == Error::OutOfMemory) return fail(Error::OutOfMemory);
    log(Level::warning, memory_scope, "unable to read shared memory {}: {}", name, read.error());
    return fail(Error::InvalidData);
  }
  return {};
}

}  // namespace

Result<void> readSharedMemoryMedium(ByteBuffer& buffer, std::string_view name, const Transmission& transmission,
                                    std::size_t limit) noexcept {
  if (name.size() > max_name_length) return fail(Error::InvalidData);
  std::expected<platform::File, int> object = platform::File::openSharedMemory(name);
  if (!object) {
    const char* const symbol = strerrorname_np(object.error());
    log(Level::warning, memory_scope, "unable to open shared memory {}: {}", name,
        symbol != nullptr ? symbol : "unknown");
    return fail(Error::InvalidData);
  }
  const Result<void> read = readObject(buffer, *object, name, transmission, limit);
  // A name that cannot go stays, as if never handed over.
  (void)platform::File::unlinkSharedMemory(name);
  return read;
}

}  // namespace nimbrel::terminal::kitty::graphics
