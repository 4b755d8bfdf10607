#pragma once

// The text work of naming a tab from what its pane shows: the part of the
// scrollback that is sent, and the cleaning of the title that comes back.
// Pure functions.

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlix {

// At most this many UTF-8 bytes of scrollback are sent.
inline constexpr std::size_t scrollbackTailBytes = 6000;
// A generated title keeps at most this many characters.
inline constexpr std::size_t generatedTitleLength = 30;

// The text trimmed of white space and line breaks; a text longer than
// scrollbackTailBytes keeps its last bytes, repaired where they cut a
// character, from just after their first line break on (whole without one).
std::string scrollbackTail(std::string_view text);
// A model's answer as a tab title: trimmed, without enclosing quotes, its
// first line only, without invisible characters, at most
// generatedTitleLength characters. Empty when nothing is left.
std::string cleanTabTitle(std::string_view text);
// Drops every scalar that is a control, surrogate, private-use or
// unassigned one; the space stays.
std::string stripInvisibleScalars(std::string_view text);

}  // namespace vorlix
