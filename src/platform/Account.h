#pragma once

// A user's entry in the account database, read into a buffer of its own.

#include <pwd.h>
#include <sys/types.h>

#include <span>
#include <utility>

#include "base/Error.h"
#include "platform/Environment.h"

namespace nimbrel::platform {

class Account {
 public:
  // Reads the entry of `user`. Entries served by a directory service can
  // outgrow the buffer size the system suggests, so the buffer doubles until
  // the entry fits. OutOfMemory when no buffer can be had.
  [[nodiscard]] static Result<Account> lookUp(const Environment& environment, uid_t user) noexcept;

  Account(Account&& other) noexcept
      : buffer_(std::exchange(other.buffer_, {})), entry_(other.entry_), found_(other.found_), status_(other.status_) {}
  Account& operator=(Account&&) = delete;
  ~Account();

  // 0, or the error number of the lookup (ERANGE when even the largest
  // buffer was too small).
  int status() const noexcept { return status_; }
  // The entry, its texts valid while the account lives; null when the
  // lookup failed or the user has none.
  const ::passwd* entry() const noexcept { return found_ ? &entry_ : nullptr; }

 private:
  Account() noexcept = default;

  std::span<char> buffer_;
  ::passwd entry_{};
  bool found_ = false;
  int status_ = 0;
};

}  // namespace nimbrel::platform
