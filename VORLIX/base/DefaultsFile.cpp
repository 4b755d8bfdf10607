/*
 * Reads and rewrites the JSON file behind the defaults. Both directions go through readObject,
 * which turns the file into a JSON object and moves invalid content aside. A write repeats that
 * read under a lock shared between processes, applies only the given changes, replaces the file
 * and returns the resulting members, so the caller also learns what others wrote.
 */
#include "base/DefaultsFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

#include "base/AtomicWrite.h"
#include "base/CrossProcessFileLock.h"
#include "base/DefaultsJson.h"
#include "base/FileDescriptor.h"
#include "base/Logger.h"
#include "base/StoreFailureReporter.h"
#include "base/UserFolders.h"

namespace vorlix {

namespace {

const Logger file_logger{"Defaults"};

constexpr std::string_view file_name = "defaults.json";
constexpr std::string_view lock_name = "defaults.json.lock";
constexpr double lock_timeout = 1.0;

// Renames the file that `fd` was opened from to its corrupt name, unless
// another process replaced it meanwhile.
void keepCorruptAside(const std::filesystem::path& folder, int fd) {
  const std::filesystem::path path = folder / file_name;
  struct stat opened{};
  struct stat current{};
  // Device and inode together identify a file. If the path now leads to another one, a process has
  // already put a new file there, and renaming it would take away good data.
  if (::fstat(fd, &opened) != 0 || ::stat(path.c_str(), &current) != 0 || opened.st_ino != current.st_ino ||
      opened.st_dev != current.st_dev) {
    return;
  }
  const std::string base = std::string(file_name) + ".corrupt-" + Date::now().iso8601ForFileNames();
  // Another copy kept within the same second gets a number rather than
  // replacing the first.
  std::string name = base;
  // RENAME_NOREPLACE makes the test for an existing name and the rename a single step, so two
  // processes cannot take the same name. Successive tries use the base name, then "-2", then "-3";
  // an error other than EEXIST ends the loop.
  for (int copy = 2; ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, (folder / name).c_str(), RENAME_NOREPLACE) != 0;
       ++copy) {
    if (errno != EEXIST) {
      file_logger.error("defaults.json is not valid JSON and cannot be kept aside: {}", errorText(errno));
      return;
    }
    name = base + "-" + std::to_string(copy);
  }
  file_logger.error("defaults.json is not valid JSON; kept as {}", name);
  reportStoreKeptAside(file_name, folder / name);
}

nlohmann::json readObject(const std::filesystem::path& folder) {
  sweepStaleTemporariesOnce(folder / file_name);
  const FileDescriptor fd(::open((folder / file_name).c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    // A missing file is normal before the first write, so it is not logged.
    if (errno != ENOENT) file_logger.error("cannot read {}: {}", (folder / file_name).string(), errorText(errno));
    return nlohmann::json::object();
  }
  const std::optional<std::string> text = readAll(fd.get());
  if (!text) {
    file_logger.error("cannot read {}: {}", (folder / file_name).string(), errorText(errno));
    return nlohmann::json::object();
  }
  nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
  // Parsing runs without exceptions and marks bad text as discarded. An empty file counts as bad,
  // and so does valid JSON of another kind, such as "[]".
  if (parsed.is_discarded() || !parsed.is_object()) {
    // The descriptor is still open here, which keeps the inode number from being reused while it
    // is compared.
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
  // The lock has its own file because the defaults file is replaced on writing: a lock on it would
  // stay with the old inode, and the next process would lock the new one unhindered.
  const CrossProcessFileLock lock{folder_ / lock_name, lock_timeout, file_logger};
  const bool written = lock.withLock([&] {
    // Read again under the lock, so that a key another process wrote since our last read is
    // carried over. Members this code reads as no value, such as null, stay in the object and are
    // written back too.
    object = readObject(folder_);
    for (const auto& [key, value] : changes) {
      if (value) {
        object[key] = toJson(*value);
      } else {
        object.erase(key);
      }
    }
    // Without the replace handler, dump throws on text that is not valid UTF-8.
    const std::string text = object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    if (const Expected<void> replaced = writeFileAtomically(path(), text); !replaced) {
      file_logger.error("{}", replaced.error().message);
      return false;
    }
    return true;
  });
  if (!written) return std::nullopt;
  syncFolder(folder_);
  return membersOf(object);
}

}  // namespace vorlix
