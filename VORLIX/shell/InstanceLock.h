#pragma once

// The lock of the one running instance: an exclusive flock on
// "instance" + the instance suffix + ".lock" in the data folder, taken at the
// very start of a launch and held by its open file for as long as the
// application runs. The holder writes its process id into the file, so that
// a later launch can name it. The file is closed on exec: no pane or other
// child keeps the lock.

#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <optional>

#include "base/Environment.h"
#include "base/FileDescriptor.h"

namespace vorlix {

// Another process holds the lock: its id, once it has written it.
struct InstanceTaken {
  std::optional<pid_t> holder = {};

  bool operator==(const InstanceTaken&) const = default;
};

class InstanceLock {
 public:
  static std::filesystem::path fileURL(const Environment& environment);

  // Takes the lock without waiting. A lock file that cannot be opened or
  // locked for another reason is logged and counts as taken by this process:
  // a broken data folder never keeps the application from starting.
  static std::expected<InstanceLock, InstanceTaken> claim(const std::filesystem::path& file);

 private:
  explicit InstanceLock(FileDescriptor fd) : fd_(std::move(fd)) {}

  FileDescriptor fd_;
};

}  // namespace vorlix
