/*
 * Builds the notification text for a finished command. The duration is split greedily into units,
 * largest first, and the result is set into the body, while the exit code chooses the title and an
 * optional ending.
 */
#include "bridge/CommandFinished.h"

#include <array>
#include <string_view>

namespace vorlix {

std::string abbreviatedDuration(std::chrono::nanoseconds duration) {
  struct Unit {
    std::chrono::milliseconds length;
    std::string_view symbol;
  };
  // The order matters: each unit takes what the larger ones left.
  static constexpr std::array<Unit, 4> units{{{std::chrono::hours(1), "h"},
                                              {std::chrono::minutes(1), "m"},
                                              {std::chrono::seconds(1), "s"},
                                              {std::chrono::milliseconds(1), "ms"}}};
  // Cuts off anything below a millisecond, so 999 us becomes 0.
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(duration);
  std::string text;
  for (const Unit& unit : units) {
    // For 90 s the hours give 0 and are skipped, the minutes take 1 and leave 30 s.
    const auto count = left / unit.length;
    left -= count * unit.length;
    if (count == 0) continue;
    if (!text.empty()) text += ' ';
    text += std::to_string(count);
    text += unit.symbol;
  }
  return text.empty() ? "0ms" : text;
}

CommandFinishedText commandFinishedText(std::optional<std::int32_t> exitCode, std::chrono::nanoseconds duration) {
  std::string title = !exitCode ? "Command Finished" : *exitCode == 0 ? "Command Succeeded" : "Command Failed";
  std::string body = "Command took " + abbreviatedDuration(duration);
  if (exitCode) body += " and exited with code " + std::to_string(*exitCode);
  body += '.';
  return {std::move(title), std::move(body)};
}

}  // namespace vorlix
