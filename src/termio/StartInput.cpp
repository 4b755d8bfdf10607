#include "termio/StartInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include "base/Escapes.h"
#include "platform/Errno.h"
#include "platform/log/Log.h"

namespace nimbrel::termio {

namespace {

constexpr Scope input_scope = "io_exec";

std::span<const std::uint8_t> bytesOf(std::string_view text) noexcept {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A regular file opened for reading, or the reason there is none.
Result<int> openRegular(const char* path) noexcept {
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(platform::errorFromErrno(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail(Error::NotAFile);
  }
  return fd;
}

// The next block of the file; 0 at its end. A file whose size is above the
// limit sends nothing; one that grows while it is read is caught by reading
// up to one byte past the limit. FileTooBig; the errors of reading.
Result<std::size_t> readBlock(int fd, std::span<std::uint8_t> block, std::size_t& total) noexcept {
  constexpr std::size_t limit = StartInput::max_file_size;
  struct stat info {};
  if (total == 0 && ::fstat(fd, &info) == 0 && std::size_t(info.st_size) > limit) return fail(Error::FileTooBig);
  for (;;) {
    const ssize_t count = ::read(fd, block.data(), std::min(block.size(), limit + 1 - total));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return fail(platform::errorFromErrno(errno));
    total += std::size_t(count);
    if (total > limit) return fail(Error::FileTooBig);
    return std::size_t(count);
  }
}

}  // namespace

Result<StartInput> StartInput::open(Allocator& allocator, std::span<const config::Input> entries) noexcept {
  StartInput input(allocator, entries);
  for (const config::Input& entry : entries) {
    if (entry.kind != config::Input::Kind::path) continue;
    const Result<int> fd = openRegular(entry.text.data());
    if (!fd) {
      log(Level::warning, input_scope, "failed to open input file={} err={}", entry.text, fd.error());
      return fail(Error::InputNotFound);
    }
    if (const Result<void> kept = input.files_.append(allocator, *fd); !kept) {
      ::close(*fd);
      return fail(kept.error());
    }
  }
  return input;
}

StartInput::StartInput(StartInput&& other) noexcept
    : allocator_(other.allocator_), entries_(other.entries_), files_(std::move(other.files_)) {}

StartInput::~StartInput() {
  for (const int fd : files_.items()) ::close(fd);
  files_.release(*allocator_);
}

Result<void> StartInput::write(ExecThreadData& data) noexcept {
  const int* file = files_.begin();
  for (const config::Input& entry : entries_) {
    switch (entry.kind) {
      case config::Input::Kind::raw:
        TRY(writeText(data, entry.text));
        break;
      case config::Input::Kind::path:
        TRY(writeFile(data, *file++));
        break;
    }
  }
  return {};
}

Result<void> StartInput::writeText(ExecThreadData& data, std::string_view text) noexcept {
  if (const Result<void> queued = queueDecoded(data, text); !queued) {
    log(Level::warning, input_scope, "failed to queue input string err={}", queued.error());
    return fail(Error::InputFailed);
  }
  return {};
}

Result<void> StartInput::queueDecoded(ExecThreadData& data, std::string_view text) noexcept {
  if (text.empty()) return {};
  // Decoding never lengthens the text.
  const std::span<char> buffer = TRY(allocator_->allocArray<char>(text.size()));
  const Result<std::string_view> decoded = config::escapes::decodeInto(buffer, text);
  const Result<void> queued = decoded ? queueWrite(data, bytesOf(*decoded), false) : fail(decoded.error());
  allocator_->freeArray(buffer);
  return queued;
}

Result<void> StartInput::writeFile(ExecThreadData& data, int fd) noexcept {
  std::array<std::uint8_t, 64 << 10> block;
  for (std::size_t total = 0;;) {
    const Result<std::size_t> count = readBlock(fd, block, total);
    if (!count) {
      log(Level::warning, input_scope, "failed to read input file err={}", count.error());
      return fail(Error::InputFailed);
    }
    if (*count == 0) return {};
    if (const Result<void> queued = queueWrite(data, std::span(block).first(*count), false); !queued) {
      log(Level::warning, input_scope, "failed to queue input file err={}", queued.error());
      return fail(Error::InputFailed);
    }
  }
}

}  // namespace nimbrel::termio
