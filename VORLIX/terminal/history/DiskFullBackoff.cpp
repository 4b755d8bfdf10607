/*
 * Keeps the moment until which saves are paused after a full disk, with a locked wrapper for the
 * process's one copy.
 */
#include "terminal/history/DiskFullBackoff.h"

#include <cerrno>

namespace vorlix {

// A full disk at second 1000 pauses until 1300; another at 1100 returns false and does not
// lengthen the pause; one at 1300 starts a new pause until 1600.
bool DiskFullBackoff::recordDiskFull(Date now) {
  if (!allowsSave(now)) return false;
  pausedUntil = Date::fromSecondsSince1970(now.secondsSince1970() + pause_seconds);
  return true;
}

bool DiskFullBackoff::isDiskFull(const AppError& error) {
  if (error.domain == "POSIX" && (error.code == ENOSPC || error.code == EDQUOT)) return true;
  return error.underlying != nullptr && isDiskFull(*error.underlying);
}

SharedDiskFullBackoff& SharedDiskFullBackoff::shared() {
  static SharedDiskFullBackoff backoff;
  return backoff;
}

bool SharedDiskFullBackoff::allowsSave(Date now) const {
  const std::lock_guard guard(lock_);
  return value_.allowsSave(now);
}

// The check and the new pause share one lock, so of two threads failing together only one gets
// true.
bool SharedDiskFullBackoff::recordDiskFull(Date now) {
  const std::lock_guard guard(lock_);
  return value_.recordDiskFull(now);
}

DiskFullBackoff SharedDiskFullBackoff::value() const {
  const std::lock_guard guard(lock_);
  return value_;
}

}  // namespace vorlix
