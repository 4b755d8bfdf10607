#pragma once

// The pause of every pane's scrollback saves after a full disk: five
// minutes in which no save writes or reports anything, so that a full disk
// gives one report and not a failure per pane every few seconds. The pause
// ends by itself; nothing is stored, so each launch starts without one.

#include <mutex>
#include <optional>

#include "base/AppError.h"
#include "base/Date.h"

namespace vorlix {

struct DiskFullBackoff {
  static constexpr double pause_seconds = 300;
  static constexpr int pause_minutes = static_cast<int>(pause_seconds / 60);

  // Before this moment no save may write.
  std::optional<Date> pausedUntil;

  bool allowsSave(Date now) const { return !pausedUntil || now >= *pausedUntil; }
  // Starts a pause unless one is in force; whether it did.
  bool recordDiskFull(Date now);

  // ENOSPC or EDQUOT, as the error or any error under it.
  static bool isDiskFull(const AppError& error);

  friend bool operator==(const DiskFullBackoff&, const DiskFullBackoff&) = default;
};

// The process's one pause, shared by the file queue and, at quit, the main
// thread. The lock is held for one question at a time, never across a write.
class SharedDiskFullBackoff {
 public:
  static SharedDiskFullBackoff& shared();

  bool allowsSave(Date now) const;
  bool recordDiskFull(Date now);
  DiskFullBackoff value() const;

 private:
  mutable std::mutex lock_;
  DiskFullBackoff value_;
};

}  // namespace vorlix
