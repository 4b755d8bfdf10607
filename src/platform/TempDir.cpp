/*
 * Creates a randomly named folder inside the temporary base directory, and can delete it with
 * everything in it. The object holds descriptors of both the base and the new folder, so files are
 * created and removed relative to these, not through a path looked up again. The base descriptor
 * stays open until removal because deleting the folder needs its parent. Destruction only closes
 * the descriptors; deletion takes an explicit remove().
 */
#include "platform/TempDir.h"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/Errno.h"
#include "platform/log/ErrorMessages.h"

namespace nimbrel::platform {

namespace {

constexpr std::string_view base64url = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

struct DirCloser {
  void operator()(DIR* dir) const noexcept { ::closedir(dir); }
};

// Removes `name` in `parent` and, for a directory, everything in it first.
// Symbolic links are removed, never followed.
Result<void> removeTree(int parent, const char* name) noexcept {
  struct stat status {};
  if (::fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return fail(errorFromErrno(errno));
  // The status is that of the entry itself, so a link to a folder is unlinked here and its target
  // is not entered.
  if (!S_ISDIR(status.st_mode)) {
    if (::unlinkat(parent, name, 0) != 0) return fail(errorFromErrno(errno));
    return {};
  }
  // O_NOFOLLOW makes the open fail if the entry has been replaced by a link since the status was
  // read.
  const int descriptor = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) return fail(errorFromErrno(errno));
  // On success the stream owns the descriptor and closes it on each return below, including the
  // early ones from TRY; on failure it is still ours to close.
  const std::unique_ptr<DIR, DirCloser> dir(::fdopendir(descriptor));
  if (!dir) {
    const int error = errno;
    ::close(descriptor);
    return fail(errorFromErrno(error));
  }
  errno = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view entry_name = entry->d_name;
    // "." and ".." must be skipped, or the recursion would re-enter this folder or climb to its
    // parent. The first entry that cannot be removed stops the whole removal.
    if (entry_name != "." && entry_name != "..") TRY(removeTree(descriptor, entry->d_name));
    // Removing the entry may have set errno, which would make the normal end of the listing look
    // like an error.
    errno = 0;
  }
  if (errno != 0) return fail(errorFromErrno(errno));
  // The folder can be removed only now that it is empty.
  if (::unlinkat(parent, name, AT_REMOVEDIR) != 0) return fail(errorFromErrno(errno));
  return {};
}

// Storing -1 makes a second close harmless, so remove() and the destructor can both run.
void closeDescriptor(int& descriptor) noexcept {
  if (descriptor >= 0) ::close(descriptor);
  descriptor = -1;
}

}  // namespace

// TMPDIR goes before TMP, and "/tmp" is used when neither is set. The view points into the
// environment's value and need not be null-terminated after the trim.
Result<std::string_view> tempBaseDirectory(const Environment& environment) noexcept {
  std::string_view path = environment.variable("TMPDIR").or_else([&] { return environment.variable("TMP"); })
                              .value_or("/tmp");
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  // Leaves at least one byte for the null that create() needs in a buffer of the same size.
  if (path.size() >= path_buffer_size) return fail(Error::NameTooLong);
  return path;
}

Result<std::string_view> openFilePath(int descriptor, std::span<char, path_buffer_size> buffer) noexcept {
  std::array<char, 32> link{};
  *fmt::format_to_n(link.data(), link.size() - 1, "/proc/self/fd/{}", descriptor).out = '\0';
  const ssize_t length = ::readlink(link.data(), buffer.data(), buffer.size());
  if (length < 0) return fail(Error::Unexpected);
  // A completely filled buffer may hold a cut path, and there would be no room for the null.
  if (std::size_t(length) == buffer.size()) return fail(Error::NameTooLong);
  buffer[std::size_t(length)] = '\0';
  return std::string_view(buffer.data(), std::size_t(length));
}

// Encodes 128 bits, six at a time: 21 full characters use 126 of them, and the last two make the
// 22nd. A first byte of 0x4D gives index 77 >> 2 = 19, "T", and leaves two bits for the next
// character.
std::array<char, 22> randomDirectoryName(std::span<const std::uint8_t, 16> bytes) noexcept {
  std::array<char, 22> name{};
  std::size_t out = 0;
  std::uint32_t bits = 0;
  int held = 0;
  for (const std::uint8_t byte : bytes) {
    // At most 12 bits are pending at a time, so older bits shifted out of the top are already
    // written.
    bits = (bits << 8) | byte;
    held += 8;
    while (held >= 6) {
      held -= 6;
      name[out++] = base64url[(bits >> held) & 63];
    }
  }
  // Two held bits of 11 become 110000, index 48, which is "w".
  name[out] = base64url[(bits << (6 - held)) & 63];  // the last 2 bits, padded with zeros
  return name;
}

Result<TempDir> TempDir::create(const Environment& environment) noexcept {
  const std::string_view base_path = TRY(tempBaseDirectory(environment));
  // Zero-filled, so the copied path is terminated.
  std::array<char, path_buffer_size> terminated{};
  base_path.copy(terminated.data(), base_path.size());
  const int base = ::open(terminated.data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (base < 0) return fail(errorFromErrno(errno));

  // One byte longer than the drawn name; the last stays zero and ends the string.
  std::array<char, 23> name{};
  for (;;) {
    std::array<std::uint8_t, 16> bytes;
    ::arc4random_buf(bytes.data(), bytes.size());
    const std::array<char, 22> drawn = randomDirectoryName(bytes);
    std::copy(drawn.begin(), drawn.end(), name.begin());
    if (::mkdirat(base, name.data(), 0755) == 0) break;
    // mkdirat itself detects a name already taken, so there is no gap between a check and the
    // creation; a new name is drawn.
    if (errno == EEXIST) continue;
    const int error = errno;
    ::close(base);
    return fail(errorFromErrno(error));
  }
  const int descriptor = ::openat(base, name.data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    const int error = errno;
    // The temporary object takes over the base descriptor, so remove() deletes the folder just
    // made and closes the base.
    TempDir made(-1, base, name);
    made.remove();
    return fail(errorFromErrno(error));
  }
  return TempDir(descriptor, base, name);
}

TempDir::~TempDir() {
  closeDescriptor(descriptor_);
  closeDescriptor(base_);
}

// An existing file of that name is emptied. The caller owns the returned descriptor and has to
// close it.
Result<int> TempDir::createFile(const char* name) const noexcept {
  const int file = ::openat(descriptor_, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (file < 0) return fail(errorFromErrno(errno));
  return file;
}

void TempDir::remove() noexcept {
  closeDescriptor(descriptor_);
  // A closed base means that removal has already run, so a second call does nothing.
  if (base_ < 0) return;
  // A failure is only logged, and the base is closed either way, so removal cannot be retried
  // through this object.
  if (const Result<void> removed = removeTree(base_, name_.data()); !removed) {
    error_log::tempDirDeleteFailed(removed.error());
  }
  closeDescriptor(base_);
}

}  // namespace nimbrel::platform
