#pragma once

// Takes turns with the application's other processes at writing a shared
// file, through an exclusive lock on an empty lock file beside it
// ("index.json.lock" beside "index.json"):
//
//   const CrossProcessFileLock lock{folder / "index.json.lock", 1.0};
//   lock.withLock([&] { return writeIndex(); });
//
// A peer that holds the lock longer than the timeout never blocks the write
// for longer: the body then runs unlocked, and an error line says so. The
// lock is advisory and belongs to the open file description, so a second
// section on the same file, even in the same thread, waits for the first;
// sections that nest use ReentrantFileLock.

#include <concepts>
#include <filesystem>
#include <optional>
#include <utility>

#include "base/FileDescriptor.h"
#include "base/Logger.h"

namespace vorlix {

struct CrossProcessFileLock {
  // The lock file's descriptor for one section.
  struct Held {
    Held() = default;
    explicit Held(FileDescriptor opened) : fd(std::move(opened)) {}
    Held(Held&&) = default;
    Held& operator=(Held&&) = default;
    // Releases the lock, even where a child process shares the descriptor,
    // and closes it.
    ~Held();

    FileDescriptor fd;
    bool locked = false;
  };

  std::filesystem::path lockURL;
  // Seconds to wait for the lock; 0 or less tries once.
  double timeout;
  // Where the unlocked write's line goes.
  Logger log{"CrossProcessFileLock"};

  // Runs `body` once, under the lock when it can be had within the timeout,
  // and passes on what it returns or throws. A body that takes a bool is
  // told whether it runs locked.
  template <class Body>
  decltype(auto) withLock(Body&& body) const {
    const Held held = acquire();
    if constexpr (std::invocable<Body, bool>) {
      return std::forward<Body>(body)(held.locked);
    } else {
      return std::forward<Body>(body)();
    }
  }

  // The lock file opened (made, with its folder, when missing), not yet
  // locked; nothing when it cannot be opened.
  std::optional<Held> openLockFile() const;

 private:
  // Holds the lock, or holds nothing once the timeout has passed or the file
  // cannot be opened (the error line is then logged).
  Held acquire() const;
};

}  // namespace vorlix
