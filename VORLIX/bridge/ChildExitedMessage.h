#pragma once

// What the pane says when its command has exited.

#include <chrono>
#include <cstdint>
#include <string>

namespace vorlix {

struct ChildExitedMessage {
  enum class Level : std::uint8_t { success, error };

  // May hold bold and code spans.
  std::string text;
  Level level = Level::success;

  // A command that ran no longer than `abnormalRuntime` ended abnormally,
  // whatever its exit code, and the text says how long it ran.
  static ChildExitedMessage forExit(std::int32_t exitCode, std::uint64_t runtimeMilliseconds,
                                    std::chrono::milliseconds abnormalRuntime);

  friend bool operator==(const ChildExitedMessage&, const ChildExitedMessage&) = default;
};

// A run time as US English writes a measurement: "120 ms" up to a second,
// above that in seconds, minutes or hours ("1.5 sec", "2 min", "1.25 hr")
// with at most three fraction digits.
std::string formattedRunTime(std::uint64_t milliseconds);

}  // namespace vorlix
