#include "cli/SshCacheFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <ctime>
#include <utility>

#include "base/Writer.h"
#include "cli/FileSystemError.h"

namespace nimbrel::cli::sshCache {

namespace {

constexpr std::size_t max_directory_size = 1023;
constexpr std::int64_t seconds_per_day = 86400;
constexpr mode_t owner_only = 0600;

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

struct SplitPath {
  std::string_view directory;
  std::string_view name;
};

// Trailing slashes are ignored; "/cache" lies in "/".
Result<SplitPath> split(std::string_view path) {
  while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || slash + 1 == path.size()) return fail(Error::InvalidCachePath);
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
  FileName name{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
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
Result<Temporary> createTemporary(const Descriptor& directory) {
  for (;;) {
    const FileName name = TRY(randomName());
    const int file = ::openat(directory.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, owner_only);
    if (file >= 0) return Temporary{Descriptor(file), name};
    if (errno != EEXIST && errno != EINTR) return fail(fileSystemError(errno));
  }
}

// Collects small writes into whole blocks for the file.
class FileWriter final : public input::Writer {
 public:
  explicit FileWriter(int descriptor) noexcept : descriptor_(descriptor) {}

  Result<void> write(std::string_view bytes) noexcept override {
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

bool breaksLines(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool isWritable(const Entry& entry) {
  return !breaksLines(entry.key) && entry.key.find('|') == std::string_view::npos && !breaksLines(entry.value);
}

// Whole days from the entry's time to `now`, rounded toward zero, past the limit.
bool isTooOld(std::int64_t timestamp, std::int64_t now, std::uint32_t limit_days) {
  std::int64_t age = 0;
  if (__builtin_sub_overflow(now, timestamp, &age)) return now > timestamp;
  return age / seconds_per_day > std::int64_t(limit_days);
}

Result<void> writeEntries(input::Writer& out, std::span<const Entry> entries,
                          std::optional<std::uint32_t> age_limit_days, Clock now) {
  const std::int64_t current_time = age_limit_days ? now() : 0;
  for (const Entry& entry : entries) {
    if (age_limit_days && isTooOld(entry.timestamp, current_time, *age_limit_days)) continue;
    TRY(out.write(entry.key));
    TRY(out.write("|"));
    TRY(input::writeDecimal(out, entry.timestamp));
    TRY(out.write("|"));
    TRY(out.write(entry.value));
    TRY(out.write("\n"));
  }
  return {};
}

Result<Descriptor> openDirectory(std::string_view path) {
  const DirectoryName name = TRY(DirectoryName::of(path));
  const int directory = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return fail(fileSystemError(errno));
  return Descriptor(directory);
}

// Writes the whole temporary file and makes it durable.
Result<void> fill(Temporary& temporary, std::span<const Entry> entries, std::optional<std::uint32_t> age_limit_days,
                  Clock now) {
  FileWriter out(temporary.file.get());
  TRY(writeEntries(out, entries, age_limit_days, now));
  TRY(out.flush());
  if (::fsync(temporary.file.get()) != 0) return fail(fileSystemError(errno));
  return temporary.file.close();
}

}  // namespace

std::int64_t realTimeSeconds() noexcept {
  timespec now;
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return 0;
  return now.tv_sec;
}

Result<void> fixPermissions(int descriptor) noexcept {
  struct stat status;
  if (::fstat(descriptor, &status) != 0) return fail(fileSystemError(errno));
  if ((status.st_mode & 07777) == owner_only) return {};
  while (::fchmod(descriptor, owner_only) != 0) {
    if (errno != EINTR) return fail(fileSystemError(errno));
  }
  return {};
}

Result<void> save(std::string_view path, std::span<const Entry> entries, std::optional<std::uint32_t> age_limit_days,
                  Clock now) noexcept {
  for (const Entry& entry : entries) {
    if (!isWritable(entry)) return fail(Error::InvalidData);
  }
  const SplitPath parts = TRY(split(path));
  const FileName name = TRY(FileName::of(parts.name));
  const Descriptor directory = TRY(openDirectory(parts.directory));
  Temporary temporary = TRY(createTemporary(directory));
  Result<void> saved = fill(temporary, entries, age_limit_days, now);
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

}  // namespace nimbrel::cli::sshCache
