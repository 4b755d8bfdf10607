#pragma once

// flock(1) from util-linux as the other program on a lock file: it holds
// the file's lock until `release`, and `othersCanLock` asks it whether the
// lock is free for anyone else.

#include <sys/types.h>

#include <chrono>
#include <filesystem>

namespace vorlix::testing {

class PeerFileLock {
 public:
  // Returns once flock holds the lock (a failure of the test otherwise).
  explicit PeerFileLock(const std::filesystem::path& lock_file);
  // Releases, if not done yet.
  ~PeerFileLock();
  PeerFileLock(const PeerFileLock&) = delete;
  PeerFileLock& operator=(const PeerFileLock&) = delete;

  // Ends flock's hold; returns the moment it began to (the lock is free no
  // earlier), and waits for flock to end.
  std::chrono::steady_clock::time_point release();

 private:
  pid_t pid_ = -1;
  // flock's command reads it until we close it.
  int hold_ = -1;
};

// Whether `flock -n` can take the file's lock at once.
bool othersCanLock(const std::filesystem::path& lock_file);

}  // namespace vorlix::testing
