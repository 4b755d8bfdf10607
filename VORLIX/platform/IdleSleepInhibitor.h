#pragma once

// Keeps the machine from idle sleep while held, under a name the user sees
// in the system's list of inhibitors (logind on Linux).

#include <expected>
#include <string>
#include <string_view>

namespace vorlix {

class IdleSleepInhibitor {
 public:
  virtual ~IdleSleepInhibitor() = default;

  // Main thread. The error is the system's own description.
  virtual std::expected<void, std::string> hold(std::string_view why) = 0;
  virtual void release() = 0;
  virtual bool isHeld() const = 0;
};

}  // namespace vorlix
