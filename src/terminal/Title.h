#pragma once

// The window title a program sets, and the report that hands it back.

#include <cstddef>
#include <string_view>

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::terminal {

// Longer titles are cut to this many bytes.
inline constexpr std::size_t max_title_length = 1024;

// The longest start of the UTF-8 text `text` that is at most `limit` bytes
// long and ends between two characters.
std::string_view cutAtCharacterBoundary(std::string_view text, std::size_t limit) noexcept;

struct TitleReport {
  // ESC "]l", the title, ESC "\". The title goes back to the program as
  // input, so C0 and C1 controls and DEL are left out of it, and so are
  // bytes that are not well-formed UTF-8. Only the writer's error.
  [[nodiscard]] static Result<void> encode(input::Writer& writer, std::string_view title) noexcept;
};

}  // namespace nimbrel::terminal
