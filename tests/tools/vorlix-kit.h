#pragma once

// The subcommands of vorlix-kit, each a function of its own over the words
// after its name; it prints its result and returns the exit status.

#include <span>
#include <string_view>

namespace vorlix::kit {

using Arguments = std::span<const std::string_view>;

// glyphs SHORTCUT: the shortcut's glyph string.
int glyphs(Arguments arguments);
// cursors: one line per cursor style naming its cursor.
int cursors(Arguments arguments);

// Prints "vorlix-kit: <message>" on standard error; the status of a misuse.
int usageError(std::string_view message);

}  // namespace vorlix::kit
