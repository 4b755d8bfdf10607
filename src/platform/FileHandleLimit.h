#pragma once

// The open-file limit, raised at start-up so that many windows fit, and the
// limit found before, which a child program gets back before it runs.

#include <sys/resource.h>

#include <cstdint>
#include <optional>

namespace nimbrel::platform {

struct FileLimits {
  std::uint64_t current = 0;
  std::uint64_t maximum = 0;

  constexpr bool operator==(const FileLimits&) const = default;
};

// The two system calls the raise makes; tests stand in for the system.
class FileLimitCalls {
 public:
  // False with errno set when the limits cannot be read.
  virtual bool get(rlimit& limits) noexcept = 0;
  virtual bool set(const rlimit& limits) noexcept = 0;

 protected:
  ~FileLimitCalls() = default;
};

FileLimitCalls& systemFileLimitCalls() noexcept;

// Raises the soft limit to the hard one, or, with no hard limit, to the
// largest value below 2^20 the system accepts. Returns the limits found
// before; nothing (and a warning) when they cannot be read.
std::optional<FileLimits> raiseFileHandleLimit(FileLimitCalls& calls = systemFileLimitCalls()) noexcept;

}  // namespace nimbrel::platform
