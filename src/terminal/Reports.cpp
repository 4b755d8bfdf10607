/*
 * Writes the terminal's replies to queries, such as cursor position and mode state, as escape
 * sequences into a buffer the caller owns. The returned view points into that buffer, and a reply
 * that doesn't fit gives `NoSpaceLeft`.
 */
#include "terminal/Reports.h"

#include <algorithm>

#include <fmt/format.h>

#include "terminal/Screen.h"
#include "terminal/Terminal.h"

namespace nimbrel::terminal {
namespace {

template <class... Args>
Result<std::string_view> formatInto(std::span<char> buffer, fmt::format_string<Args...> format, Args&&... args) {
  // `format_to_n` stops at the buffer's end but returns the full length, which reveals a cut
  // reply. A six-character reply fits six bytes and fails with five; no terminator is added.
  const auto result = fmt::format_to_n(buffer.data(), buffer.size(), format, std::forward<Args>(args)...);
  if (result.size > buffer.size()) return fail(Error::NoSpaceLeft);
  return std::string_view(buffer.data(), result.size);
}

}  // namespace

Result<std::string_view> encodeCursorPosition(std::span<char> buffer, const Terminal& terminal) noexcept {
  const Screen::Cursor& cursor = terminal.screen().cursor;
  int y = cursor.y;
  int x = cursor.x;
  // In origin mode positions count from the scrolling region's corner: with top 2, row 5 is
  // reported as 4. A cursor above or left of the region reports 1.
  if (terminal.modes.get(Mode::origin)) {
    y = std::max(y - terminal.scrolling_region.top, 0);
    x = std::max(x - terminal.scrolling_region.left, 0);
  }
  return formatInto(buffer, "\x1b[{};{}R", y + 1, x + 1);
}

ModeReportState modeReportState(const Terminal& terminal, std::optional<Mode> mode) noexcept {
  if (!mode) return ModeReportState::not_recognized;
  return terminal.modes.get(*mode) ? ModeReportState::set : ModeReportState::reset;
}

Result<std::string_view> encodeModeReport(std::span<char> buffer, std::uint16_t number, bool ansi,
                                          ModeReportState state) noexcept {
  // A mode number is carried in 15 bits.
  return formatInto(buffer, "\x1b[{}{};{}$y", ansi ? "" : "?", number % 32768, int(state));
}

Result<std::string_view> encodeKittyKeyboardFlags(std::span<char> buffer, std::uint8_t flags) noexcept {
  return formatInto(buffer, "\x1b[?{}u", flags);
}

Result<std::string_view> encodeXtversion(std::span<char> buffer, std::string_view name,
                                         std::string_view version) noexcept {
  if (version.empty()) return formatInto(buffer, "\x1bP>|{}\x1b\\", name);
  return formatInto(buffer, "\x1bP>|{} {}\x1b\\", name, version);
}

}  // namespace nimbrel::terminal
