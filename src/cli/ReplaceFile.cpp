/*
 * Replaces a file by writing a randomly named temporary beside it and renaming that over the
 * target. replaceFile splits and checks the path, opens the folder once and does the later steps
 * relative to that descriptor, so they stay in the same folder even if its path changes meanwhile.
 * fill sends the contents through FileWriter, syncs and closes the file; the rename follows only
 * if all of that succeeded. Otherwise the temporary is unlinked.
 */
#include "cli/ReplaceFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>

#include "cli/FileSystemError.h"

namespace nimbrel::cli {

namespace {

constexpr std::size_t max_directory_size = 1023;

// Owns one open descriptor, with -1 meaning none. Moving leaves -1 behind, so a descriptor is
// closed once. The destructor ignores close errors, so a caller who needs them calls close first.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) noexcept : descriptor_(descriptor) {}
  Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  int get() const noexcept { return descriptor_; }

  // A failed close can mean written data never reached the file.
  [[nodiscard]] Result<void> close() noexcept {
    // The descriptor is given up before the result is known, so the destructor does not close the
    // number again after a failure, when it may already belong to another file. EINTR counts as
    // closed.
    const int result = ::close(std::exchange(descriptor_, -1));
    if (result != 0 && errno != EINTR) return fail(fileSystemError(errno));
    return {};
  }

 private:
  int descriptor_;
};

// A path piece followed by the zero byte the system calls want.
template <std::size_t capacity>
struct Terminated {
  std::array<char, capacity + 1> text;

  static Result<Terminated> of(std::string_view piece) noexcept {
    if (piece.size() > capacity) return fail(Error::NameTooLong);
    // A system call stops at the first zero byte and would act on a shorter path than the one
    // asked for.
    if (piece.find('\0') != std::string_view::npos) return fail(Error::BadPathName);
    Terminated terminated;
    piece.copy(terminated.text.data(), piece.size());
    terminated.text[piece.size()] = '\0';
    return terminated;
  }

  const char* c_str() const noexcept { return text.data(); }
};

using DirectoryName = Terminated<max_directory_size>;
using FileName = Terminated<NAME_MAX>;

// Both views point into the caller's path and are valid only as long as it is.
struct SplitPath {
  std::string_view directory;
  std::string_view name;
};

// Trailing slashes are ignored; "/cache" lies in "/".
Result<SplitPath> split(std::string_view path) {
  while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
  // "/cache/" has become "/cache" here: the slash is at 0, so the directory is "/" and the name
  // "cache". For "/" alone nothing follows the slash, and it is refused.
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || slash + 1 == path.size()) return fail(Error::BadPathName);
  const std::string_view directory = slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
  if (directory.size() > max_directory_size) return fail(Error::NameTooLong);
  return SplitPath{directory, path.substr(slash + 1)};
}

// Sixteen random lower-case hexadecimal digits.
Result<FileName> randomName() {
  std::array<unsigned char, 8> bytes;
  for (std::size_t filled = 0; filled < bytes.size();) {
    const ssize_t count = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (count < 0 && errno != EINTR) return fail(fileSystemError(errno));
    if (count > 0) filled += std::size_t(count);
  }
  constexpr std::string_view digits = "0123456789abcdef";
  // The array starts as zeros, so the byte after the sixteen digits already ends the name.
  FileName name{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The high half comes first: the byte 0xAF gives "af".
    name.text[2 * i] = digits[bytes[i] >> 4];
    name.text[2 * i + 1] = digits[bytes[i] & 0xF];
  }
  return name;
}

struct Temporary {
  Descriptor file;
  FileName name;
};

// A new file of its own in the directory, under a name no other file has.
Result<Temporary> createTemporary(const Descriptor& directory, mode_t mode) {
  for (;;) {
    const FileName name = TRY(randomName());
    // O_EXCL makes the call fail if the name exists, so another file is never opened or truncated;
    // a taken name leads to another round with a new one.
    const int file = ::openat(directory.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (file >= 0) return Temporary{Descriptor(file), name};
    if (errno != EEXIST && errno != EINTR) return fail(fileSystemError(errno));
  }
}

// Collects small writes into whole blocks for the file.
class FileWriter final : public input::Writer {
 public:
  explicit FileWriter(int descriptor) noexcept : descriptor_(descriptor) {}

  Result<void> write(std::string_view bytes) noexcept override {
    // With 4000 bytes held, 200 more do not fit in 4096, so the buffer is written first and the
    // 200 start a new one. A piece above 4096 bytes goes straight to the file, after the flush
    // that keeps the order.
    if (bytes.size() > buffer_.size() - used_) TRY(flush());
    if (bytes.size() > buffer_.size()) return writeAll(bytes);
    used_ += bytes.copy(buffer_.data() + used_, bytes.size());
    return {};
  }

  [[nodiscard]] Result<void> flush() noexcept {
    TRY(writeAll({buffer_.data(), used_}));
    used_ = 0;
    return {};
  }

 private:
  Result<void> writeAll(std::string_view bytes) noexcept {
    while (!bytes.empty()) {
      // A write may take only part of the bytes, so the rest is offered again until nothing is
      // left.
      const ssize_t count = ::write(descriptor_, bytes.data(), bytes.size());
      if (count < 0 && errno != EINTR) return fail(fileSystemError(errno));
      if (count > 0) bytes.remove_prefix(std::size_t(count));
    }
    return {};
  }

  int descriptor_;
  std::array<char, 4096> buffer_;
  std::size_t used_ = 0;
};

Result<Descriptor> openDirectory(std::string_view path) {
  const DirectoryName name = TRY(DirectoryName::of(path));
  const int directory = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return fail(fileSystemError(errno));
  return Descriptor(directory);
}

// Writes the whole temporary file and makes it durable.
Result<void> fill(Temporary& temporary, FileContents& contents) {
  // The writer has no flushing destructor, so the explicit flush is needed. The sync comes before
  // the rename in replaceFile, so that the new name cannot reach the disk ahead of the data.
  FileWriter out(temporary.file.get());
  TRY(contents.writeTo(out));
  TRY(out.flush());
  if (::fsync(temporary.file.get()) != 0) return fail(fileSystemError(errno));
  return temporary.file.close();
}

}  // namespace

Result<void> replaceFile(std::string_view path, mode_t mode, FileContents& contents) noexcept {
  const SplitPath parts = TRY(split(path));
  const FileName name = TRY(FileName::of(parts.name));
  const Descriptor directory = TRY(openDirectory(parts.directory));
  // Once this succeeds a file exists in the folder, so every later failure before the rename has
  // to go through the unlink below.
  Temporary temporary = TRY(createTemporary(directory, mode));
  Result<void> saved = fill(temporary, contents);
  if (saved && ::renameat(directory.get(), temporary.name.c_str(), directory.get(), name.c_str()) != 0) {
    saved = fail(fileSystemError(errno));
  }
  if (!saved) {
    ::unlinkat(directory.get(), temporary.name.c_str(), 0);
    return saved;
  }
  // The rename itself reaches the disk with the directory.
  if (::fsync(directory.get()) != 0) return fail(fileSystemError(errno));
  return {};
}

}  // namespace nimbrel::cli
