#pragma once

// The desktop notification of a finished command: its title says how the
// command ended, its body how long it took and, when the shell reported
// it, the exit code.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vorlix {

// Abbreviated hours, minutes, seconds and milliseconds, joined by spaces,
// zero units left out and no fraction: "1m 30s", "1s 250ms"; "0ms" for
// less than a millisecond.
std::string abbreviatedDuration(std::chrono::nanoseconds duration);

struct CommandFinishedText {
  std::string title;
  std::string body;
};

// None for the exit code the shell did not report.
CommandFinishedText commandFinishedText(std::optional<std::int32_t> exitCode, std::chrono::nanoseconds duration);

}  // namespace vorlix
