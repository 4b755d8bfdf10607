#pragma once

// tmux writes a pane's output in %output lines with every byte below 0x20,
// and the backslash, as a backslash and three octal digits ("\033" for ESC,
// "\134" for the backslash). This undoes that.

#include <cstddef>
#include <span>
#include <string_view>

namespace nimbrel::terminal::tmux::viewer {

// Decodes `escaped` from `position` into `out` until either is used up;
// returns the bytes written and leaves `position` after what was read. An
// escape is never cut: one that does not fit waits for the next call. A
// backslash not followed by three octal digits stands for itself.
std::size_t unescapeOutput(std::string_view escaped, std::size_t& position, std::span<char> out) noexcept;

}  // namespace nimbrel::terminal::tmux::viewer
