#include "base/AtomicWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <optional>
#include <set>
#include <random>
#include <string>

#include <fmt/format.h>

#include "base/FileDescriptor.h"

namespace vorlix {

namespace {

// Tries a few random names, since another writer may have taken one.
constexpr int temporary_name_attempts = 16;
constexpr std::string_view temporary_infix = ".tmp-";
constexpr std::size_t temporary_digits = 16;

// Taken as the library loads, before the process does anything. File times
// come from the kernel's coarse clock, which lags the precise one by up to a
// tick, so a file another writer made just after this start may carry an
// earlier time: the start is moved back past any such lag.
constexpr std::chrono::milliseconds file_time_lag{100};
const std::filesystem::file_time_type instance_start =
    std::filesystem::file_time_type::clock::now() - file_time_lag;

// The target's name when `name` is that of a new file of a write of it.
std::optional<std::string_view> targetOfTemporary(std::string_view name) {
  if (name.size() <= temporary_infix.size() + temporary_digits) return std::nullopt;
  const std::string_view digits = name.substr(name.size() - temporary_digits);
  const bool hex = std::all_of(digits.begin(), digits.end(),
                               [](char digit) { return (digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f'); });
  const std::string_view rest = name.substr(0, name.size() - temporary_digits);
  if (!hex || !rest.ends_with(temporary_infix)) return std::nullopt;
  return rest.substr(0, rest.size() - temporary_infix.size());
}

AppError atomicWriteError(const std::filesystem::path& target, int error) {
  return {"POSIX", error, fmt::format("cannot write {}: {}", target.string(), errorText(error)), nullptr};
}

// A new file beside `target`, created by us and open for writing.
std::optional<std::pair<FileDescriptor, std::filesystem::path>> createTemporaryBeside(
    const std::filesystem::path& target, mode_t mode) {
  std::random_device random;
  for (int attempt = 0; attempt < temporary_name_attempts; ++attempt) {
    std::filesystem::path temporary = target;
    temporary += fmt::format("{}{:08x}{:08x}", temporary_infix, random(), random());
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (fd.valid()) return std::pair{std::move(fd), std::move(temporary)};
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// The new file made in `mode` and, when `exact_mode` is given, set to it
// before it takes the target's place.
Expected<void> writeAtomically(const std::filesystem::path& target, std::string_view bytes, mode_t mode,
                               std::optional<mode_t> exact_mode) {
  auto created = createTemporaryBeside(target, mode);
  if (!created) return std::unexpected(atomicWriteError(target, errno));
  auto& [fd, temporary] = *created;
  if ((!exact_mode || ::fchmod(fd.get(), *exact_mode) == 0) && writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0 &&
      ::rename(temporary.c_str(), target.c_str()) == 0) {
    return {};
  }
  const int error = errno;
  ::unlink(temporary.c_str());
  return std::unexpected(atomicWriteError(target, error));
}

}  // namespace

Expected<void> writeFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  return writeFileAtomicallyWithMode(target, bytes, 0600);
}

Expected<void> writeFileAtomicallyWithMode(const std::filesystem::path& target, std::string_view bytes, mode_t mode) {
  return writeAtomically(target, bytes, mode, std::nullopt);
}

Expected<void> writeFileAtomicallyKeepingMode(const std::filesystem::path& target, std::string_view bytes) {
  struct stat status {};
  if (::lstat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
    return writeAtomically(target, bytes, 0600, status.st_mode & 07777);
  }
  return writeAtomically(target, bytes, 0666, std::nullopt);
}

std::filesystem::file_time_type instanceStart() { return instance_start; }

void sweepStaleTemporariesOnce(const std::filesystem::path& target) {
  static std::mutex lock;
  static std::set<std::filesystem::path> swept;
  {
    const std::lock_guard held(lock);
    if (!swept.insert(target.lexically_normal()).second) return;
  }
  sweepStaleTemporaries(target);
}

void sweepStaleTemporaries(const std::filesystem::path& target, std::filesystem::file_time_type before) {
  const std::string name = target.filename().string();
  sweepStaleTemporariesIn(
      target.parent_path(), [&name](std::string_view candidate) { return candidate == name; }, before);
}

void sweepStaleTemporariesIn(const std::filesystem::path& folder,
                             const std::function<bool(std::string_view name)>& isTarget,
                             std::filesystem::file_time_type before) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return;
  for (const std::filesystem::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    const std::optional<std::string_view> target = targetOfTemporary(name);
    if (!target || target->empty() || !isTarget(*target)) continue;
    std::error_code ignored;
    if (!entry.is_regular_file(ignored) || entry.is_symlink(ignored)) continue;
    if (entry.last_write_time(ignored) >= before || ignored) continue;
    std::filesystem::remove(entry.path(), ignored);
  }
}

}  // namespace vorlix
