#pragma once

// What the core learns from the process's surroundings: its environment
// variables and the user it runs as. Code takes an Environment instead of
// calling getenv, so tests run in parallel with surroundings of their own.

#include <sys/types.h>

#include <optional>
#include <string_view>

namespace nimbrel::platform {

class Environment {
 public:
  // The variable's value, which may be empty; nothing when it is not set.
  virtual std::optional<std::string_view> variable(std::string_view name) const noexcept = 0;
  // The user whose account entry holds the home directory.
  virtual uid_t user() const noexcept = 0;

 protected:
  ~Environment() = default;
};

// The process's own environment and real user.
const Environment& processEnvironment() noexcept;

}  // namespace nimbrel::platform
