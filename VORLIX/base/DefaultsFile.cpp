#include "base/DefaultsFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <thread>
#include <utility>

#include "base/DefaultsJson.h"
#include "base/FileDescriptor.h"
#include "base/Logger.h"
#include "base/UserFolders.h"

namespace vorlix {

namespace {

using namespace std::chrono_literals;

const Logger file_logger{"Defaults"};

constexpr std::string_view file_name = "defaults.json";
constexpr std::string_view lock_name = "defaults.json.lock";
constexpr auto lock_wait = 1s;
constexpr auto lock_retry = 10ms;

// Renames the file that `fd` was opened from to its corrupt name, unless
// another process replaced it meanwhile.
void keepCorruptAside(const std::filesystem::path& folder, int fd) {
  const std::filesystem::path path = folder / file_name;
  struct stat opened{};
  struct stat current{};
  if (::fstat(fd, &opened) != 0 || ::stat(path.c_str(), &current) != 0 || opened.st_ino != current.st_ino ||
      opened.st_dev != current.st_dev) {
    return;
  }
  std::string stamp = Date::fromTimePoint(std::chrono::system_clock::now()).iso8601();
  std::ranges::replace(stamp, ':', '-');
  const std::string base = std::string(file_name) + ".corrupt-" + stamp;
  // Another copy kept within the same second gets a number rather than
  // replacing the first.
  std::string name = base;
  for (int copy = 2; ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, (folder / name).c_str(), RENAME_NOREPLACE) != 0;
       ++copy) {
    if (errno != EEXIST) {
      file_logger.error("defaults.json is not valid JSON and cannot be kept aside: {}", errorText(errno));
      return;
    }
    name = base + "-" + std::to_string(copy);
  }
  file_logger.error("defaults.json is not valid JSON; kept as {}", name);
}

nlohmann::json readObject(const std::filesystem::path& folder) {
  const FileDescriptor fd(::open((folder / file_name).c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno != ENOENT) file_logger.error("cannot read {}: {}", (folder / file_name).string(), errorText(errno));
    return nlohmann::json::object();
  }
  const std::optional<std::string> text = readAll(fd.get());
  if (!text) {
    file_logger.error("cannot read {}: {}", (folder / file_name).string(), errorText(errno));
    return nlohmann::json::object();
  }
  nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    keepCorruptAside(folder, fd.get());
    return nlohmann::json::object();
  }
  return parsed;
}

DefaultsFile::Members membersOf(const nlohmann::json& object) {
  DefaultsFile::Members members;
  for (const auto& [key, json] : object.items()) {
    if (auto value = fromJson(json)) members.emplace(key, std::move(*value));
  }
  return members;
}

bool lockWithin(int fd, std::chrono::nanoseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(lock_retry);
  }
}

// Holds the exclusive lock of the defaults file, when it could be had; its
// descriptor's closing releases it.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& folder)
      : fd_(::open((folder / lock_name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_.get() < 0 || !lockWithin(fd_.get(), lock_wait)) {
      file_logger.error("could not lock {} within {:f}s; writing unlocked", lock_name,
                   std::chrono::duration<double>(lock_wait).count());
    }
  }

 private:
  FileDescriptor fd_;
};

// Replaces the file with `text` through a new file beside it.
bool replaceFile(const std::filesystem::path& folder, std::string_view text) {
  std::string temporary = (folder / (std::string(file_name) + ".XXXXXX")).string();
  const FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) return false;
  const bool written = ::fchmod(fd.get(), 0600) == 0 && writeAll(fd.get(), text) && ::fsync(fd.get()) == 0 &&
                       ::rename(temporary.c_str(), (folder / file_name).c_str()) == 0;
  if (!written) {
    const int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    return false;
  }
  return true;
}

// The rename itself reaches the disk with the folder. Other processes see
// the new file already, so this needs no lock.
void syncFolder(const std::filesystem::path& folder) {
  const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) ::fsync(directory.get());
}

}  // namespace

DefaultsFile::DefaultsFile(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path DefaultsFile::path() const { return folder_ / file_name; }

DefaultsFile::Members DefaultsFile::read() const { return membersOf(readObject(folder_)); }

std::optional<DefaultsFile::Members> DefaultsFile::write(const Changes& changes) const {
  if (!makePrivateFolders(folder_)) {
    file_logger.error("cannot make {}: {}", folder_.string(), errorText(errno));
    return std::nullopt;
  }
  nlohmann::json object;
  {
    const FileLock lock(folder_);
    object = readObject(folder_);
    for (const auto& [key, value] : changes) {
      if (value) {
        object[key] = toJson(*value);
      } else {
        object.erase(key);
      }
    }
    const std::string text = object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    if (!replaceFile(folder_, text)) {
      file_logger.error("cannot write {}: {}", path().string(), errorText(errno));
      return std::nullopt;
    }
  }
  syncFolder(folder_);
  return membersOf(object);
}

}  // namespace vorlix
