#pragma once

// What the core learns from the process's surroundings: its environment
// variables, the user it runs as and the account database. Code takes an Environment instead of
// calling getenv, so tests run in parallel with surroundings of their own.

#include <pwd.h>
#include <sys/types.h>

#include <optional>
#include <span>
#include <string_view>

namespace nimbrel::platform {

class Environment {
 public:
  // The variable's value, which may be empty; nothing when it is not set.
  virtual std::optional<std::string_view> variable(std::string_view name) const noexcept = 0;
  // The user whose account entry holds the home directory.
  virtual uid_t user() const noexcept = 0;
  // The account entry of `user`, read as getpwuid_r reads it: 0 with `found`
  // at `entry` (its texts in `buffer`), or null when the user has none; else
  // an error number, ERANGE when the buffer is too small.
  virtual int lookUpAccount(uid_t user, ::passwd& entry, std::span<char> buffer, ::passwd*& found) const noexcept;

 protected:
  ~Environment() = default;
};

// The process's own environment and real user.
const Environment& processEnvironment() noexcept;

}  // namespace nimbrel::platform
