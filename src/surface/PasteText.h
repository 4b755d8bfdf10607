#pragma once

// What a paste sends the child: pasted bytes that would act as control keys
// become spaces, line ends become the Enter key's carriage return unless the
// child asked for bracketed paste, and a bracketed paste is framed by its
// start and end markers. Text that could run commands on its own (a line
// end, or an end marker that would close the frame early) waits for the
// user's confirmation.

#include <cstdint>
#include <span>
#include <string_view>

namespace nimbrel::surface::paste {

inline constexpr std::string_view bracket_start = "\x1b[200~";
inline constexpr std::string_view bracket_end = "\x1b[201~";

// NUL, ^C, ^D, ^E, ^H, ^O, ^Q, ^R, ^S, ^U, ^V, ^W, ^Z, ESC, ^\ and DEL.
[[nodiscard]] bool isSafetyByte(std::uint8_t byte) noexcept;

// Whether `text` must wait for the user's confirmation, with bracketed paste
// on or off and `bracketed_safe` trusting the frame to hold line ends.
[[nodiscard]] bool needsConfirmation(std::span<const std::uint8_t> text, bool bracketed,
                                     bool bracketed_safe) noexcept;

// Whether the child is sent other bytes than `text`'s.
[[nodiscard]] bool needsRewrite(std::span<const std::uint8_t> text, bool bracketed) noexcept;

// Turns `text` into what the child is sent, in place; its length stays.
void rewrite(std::span<std::uint8_t> text, bool bracketed) noexcept;

struct Framing {
  std::string_view prefix;
  std::string_view suffix;
};
[[nodiscard]] Framing framing(bool bracketed) noexcept;

}  // namespace nimbrel::surface::paste
