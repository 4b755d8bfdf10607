#include "base/AtomicWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <random>
#include <string>

#include <fmt/format.h>

#include "base/FileDescriptor.h"

namespace vorlix {

namespace {

// Tries a few random names, since another writer may have taken one.
constexpr int temporary_name_attempts = 16;

AppError atomicWriteError(const std::filesystem::path& target, int error) {
  return {"POSIX", error, fmt::format("cannot write {}: {}", target.string(), errorText(error)), nullptr};
}

// A new file beside `target`, created by us and open for writing.
std::optional<std::pair<FileDescriptor, std::filesystem::path>> createTemporaryBeside(
    const std::filesystem::path& target, mode_t mode) {
  std::random_device random;
  for (int attempt = 0; attempt < temporary_name_attempts; ++attempt) {
    std::filesystem::path temporary = target;
    temporary += fmt::format(".tmp-{:08x}{:08x}", random(), random());
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (fd.valid()) return std::pair{std::move(fd), std::move(temporary)};
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

Expected<void> writeFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  return writeFileAtomicallyWithMode(target, bytes, 0600);
}

Expected<void> writeFileAtomicallyWithMode(const std::filesystem::path& target, std::string_view bytes, mode_t mode) {
  auto created = createTemporaryBeside(target, mode);
  if (!created) return std::unexpected(atomicWriteError(target, errno));
  auto& [fd, temporary] = *created;
  if (writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0 && ::rename(temporary.c_str(), target.c_str()) == 0) {
    return {};
  }
  const int error = errno;
  ::unlink(temporary.c_str());
  return std::unexpected(atomicWriteError(target, error));
}

}  // namespace vorlix
