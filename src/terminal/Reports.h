#pragma once

// The answers to a program's status queries, byte for byte, formatted into a
// buffer the caller owns. Every stream sends these same bytes; how a stream
// sends them is its own affair. Each fails with NoSpaceLeft, writing
// nothing the caller may use, when the buffer is too small.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/Error.h"
#include "terminal/Modes.h"

namespace nimbrel::terminal {

class Terminal;

// DSR 5: the terminal is working.
inline constexpr std::string_view operating_status_report = "\x1b[0n";

// DSR 6: the cursor's row and column from 1, counted from the margins in
// origin mode (a cursor above or left of them reports 1).
[[nodiscard]] Result<std::string_view> encodeCursorPosition(std::span<char> buffer, const Terminal& terminal) noexcept;

// DECRQM: the state of mode `number`, "?" marking a DEC mode.
enum class ModeReportState : std::uint8_t { not_recognized = 0, set = 1, reset = 2 };
[[nodiscard]] ModeReportState modeReportState(const Terminal& terminal, std::optional<Mode> mode) noexcept;
[[nodiscard]] Result<std::string_view> encodeModeReport(std::span<char> buffer, std::uint16_t number, bool ansi,
                                                        ModeReportState state) noexcept;

// The kitty keyboard flags in effect.
[[nodiscard]] Result<std::string_view> encodeKittyKeyboardFlags(std::span<char> buffer, std::uint8_t flags) noexcept;

// XTVERSION: the name, then a space and the version when there is one.
[[nodiscard]] Result<std::string_view> encodeXtversion(std::span<char> buffer, std::string_view name,
                                                       std::string_view version) noexcept;

}  // namespace nimbrel::terminal
