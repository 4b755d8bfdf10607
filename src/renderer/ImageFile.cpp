/*
 * Loads a regular file whole into a growable byte buffer, or logs the reason and returns nothing.
 * The public function opens the path, checks the descriptor with fstat and hands it to readAll
 * together with the size found there. That size is only a first guess for the allocation: reading
 * ends where read returns 0, so a file that grows or shrinks meanwhile is still read to its end.
 * The descriptor closes itself on every return path.
 */
#include "renderer/ImageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/Errno.h"
#include "platform/log/Log.h"

namespace nimbrel::renderer {
namespace {

using terminal::kitty::graphics::ByteBuffer;

constexpr std::uint64_t max_file_bytes = 4294967295;
constexpr std::size_t read_block = std::size_t{1} << 20;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const noexcept { return fd_; }

 private:
  int fd_;
};

// Reads to the end, taking room for `expected` bytes (the file's size) at
// once, so that a file that does not change while it is read costs one block.
Result<void> readAll(int fd, std::uint64_t expected, ByteBuffer& data) noexcept {
  // The extra byte lets the read that finds the end run without growing the buffer: 10 bytes need
  // room for 11. It also lets a file over the limit show itself.
  TRY(data.reserve(std::min<std::uint64_t>(expected, max_file_bytes) + 1));
  for (;;) {
    // Room must be made first, because a read into an empty span returns 0 and would pass for the
    // end of the file.
    if (data.size() == data.capacity()) {
      if (data.size() > max_file_bytes) return fail(Error::FileTooBig);
      // The size is at most max_file_bytes here, so the subtraction yields at least 1 and cannot
      // wrap.
      TRY(data.reserve(std::min<std::size_t>(read_block, max_file_bytes + 1 - data.size())));
    }
    const std::span<std::uint8_t> spare = data.spare();
    const ssize_t got = ::read(fd, spare.data(), spare.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(errno == EIO ? Error::InputOutput : platform::errorFromErrno(errno));
    if (got == 0) break;
    data.commit(static_cast<std::size_t>(got));
  }
  if (data.size() > max_file_bytes) return fail(Error::FileTooBig);
  return {};
}

}  // namespace

std::optional<ByteBuffer> readBackgroundImageFile(std::string_view path, Allocator& allocator) noexcept {
  const FileDescriptor file(::open(path.data(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat status {};
  Error error = Error::Unexpected;
  if (file.get() < 0) {
    error = platform::errorFromErrno(errno);
  } else if (::fstat(file.get(), &status) != 0) {
    error = platform::errorFromErrno(errno);
  } else if (!S_ISREG(status.st_mode)) {
    error = Error::NotAFile;
  } else {
    ByteBuffer data(allocator);
    const Result<void> read = readAll(file.get(), static_cast<std::uint64_t>(status.st_size), data);
    if (read) return data;
    log(Level::warning, "generic_renderer", "error reading background image file \"{}\": {}", path,
        read.error());
    return std::nullopt;
  }
  log(Level::warning, "generic_renderer", "error opening background image file \"{}\": {}", path, error);
  return std::nullopt;
}

}  // namespace nimbrel::renderer
