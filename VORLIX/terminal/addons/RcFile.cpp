#include "terminal/addons/RcFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "base/FileDescriptor.h"
#include "base/Utf8.h"

namespace vorlix {
namespace {

// As the kernel bounds the links of one lookup.
constexpr int max_link_hops = 40;
// What a new file gets before the umask, as an editor would make it.
constexpr mode_t new_file_mode = 0666;

// "Couldn't <doing> <path>: <reason>" for the call that just failed, errno
// read before anything can change it.
std::unexpected<AppError> lastError(std::string_view doing, const std::filesystem::path& path) {
  const int error = errno;
  return std::unexpected(
      AppError{"POSIX", error, fmt::format("Couldn't {} {}: {}", doing, path.string(), errorText(error)), nullptr});
}

std::unexpected<AppError> unreadable(const std::filesystem::path& file) {
  const int error = errno;
  return std::unexpected(
      AppError{"POSIX", error, fmt::format("{} couldn't be read ({}); left unchanged", file.string(), errorText(error)),
               nullptr});
}

}  // namespace

Expected<std::optional<std::string>> readRcFile(const std::filesystem::path& file) {
  const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    if (errno == ENOENT) return std::nullopt;
    return unreadable(file);
  }
  std::optional<std::string> text = readAll(fd.get());
  if (!text) return unreadable(file);
  if (!isValidUtf8(*text)) {
    return std::unexpected(
        AppError{"RcFile", EILSEQ, fmt::format("{} isn't valid UTF-8 text; left unchanged", file.string()), nullptr});
  }
  return text;
}

Expected<std::filesystem::path> rcFileTarget(const std::filesystem::path& file) {
  std::filesystem::path current = file;
  for (int hop = 0; hop < max_link_hops; ++hop) {
    std::error_code failed;
    if (!std::filesystem::is_symlink(current, failed)) return current;
    const std::filesystem::path link = std::filesystem::read_symlink(current, failed);
    if (failed) {
      return std::unexpected(
          AppError{"POSIX", failed.value(),
                   fmt::format("Couldn't follow the link {}: {}", current.string(), failed.message()), nullptr});
    }
    current = link.is_absolute() ? link : current.parent_path() / link;
  }
  errno = ELOOP;
  return lastError("follow the links of", file);
}

Expected<void> replaceRcFile(const std::filesystem::path& file, std::string_view text) {
  const Expected<std::filesystem::path> target = rcFileTarget(file);
  if (!target) return std::unexpected(target.error());
  std::filesystem::path temporary = *target;
  temporary += rcFileTemporaryExtension;

  struct stat existing {};
  const bool exists = ::stat(target->c_str(), &existing) == 0;
  // The temporary file goes with the error that stopped the replacement.
  const auto failure = [&temporary](std::string_view doing, const std::filesystem::path& path) {
    std::unexpected<AppError> error = lastError(doing, path);
    ::unlink(temporary.c_str());
    return error;
  };
  // A file left by an earlier run that stopped half-way is ours to drop;
  // O_EXCL then refuses anything put there since, a link included.
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) return lastError("remove", temporary);
  const FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, new_file_mode));
  if (!fd.valid()) return lastError("create", temporary);
  if (!writeAll(fd.get(), text)) return failure("write", temporary);
  if (exists && ::fchmod(fd.get(), existing.st_mode & 07777) != 0) return failure("write", temporary);
  if (::fsync(fd.get()) != 0) return failure("write", temporary);
  if (::rename(temporary.c_str(), target->c_str()) != 0) return failure("replace", *target);
  return {};
}

}  // namespace vorlix
