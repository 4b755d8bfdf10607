#include "base/CrossProcessFileLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <chrono>
#include <thread>

#include "base/UserFolders.h"

namespace vorlix {

namespace {

using namespace std::chrono_literals;

constexpr auto lock_poll_interval = 5ms;

}  // namespace

CrossProcessFileLock::Held::~Held() {
  if (locked && fd.valid()) ::flock(fd.get(), LOCK_UN);
}

std::optional<CrossProcessFileLock::Held> CrossProcessFileLock::openLockFile() const {
  // A folder that cannot be made shows in the open.
  makePrivateFolders(lockURL.parent_path());
  FileDescriptor fd(::open(lockURL.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (!fd.valid()) return std::nullopt;
  return Held(std::move(fd));
}

CrossProcessFileLock::Held CrossProcessFileLock::acquire() const {
  // The monotonic clock, so that a step of the wall clock neither stretches
  // nor skips the wait; opening the file counts against it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
  if (std::optional<Held> held = openLockFile()) {
    for (;;) {
      held->locked = ::flock(held->fd.get(), LOCK_EX | LOCK_NB) == 0;
      if (held->locked) return std::move(*held);
      // Also ends a timeout that is not a number.
      if (!(std::chrono::steady_clock::now() < deadline)) break;
      std::this_thread::sleep_for(lock_poll_interval);
    }
  }
  log.error("could not lock {} within {:f}s; writing unlocked", lockURL.filename().string(), timeout);
  return {};
}

}  // namespace vorlix
