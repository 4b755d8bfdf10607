#pragma once

// The list-colors action: every colour name the configuration accepts with
// its value, as plain lines or, on a terminal, in columns with a sample.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "base/Writer.h"
#include "cli/TerminalPrint.h"
#include "terminal/color/X11Colors.h"

namespace nimbrel::cli::listColors {

using terminal::color::NamedColor;

// By bytes with ASCII letters folded to lower case, a prefix first.
[[nodiscard]] bool lessThan(std::string_view a, std::string_view b) noexcept;

// Every named colour in listing order; the caller releases the array with
// `allocator`. OutOfMemory.
[[nodiscard]] Result<GrowableArray<NamedColor>> sortedColors(Allocator& allocator) noexcept;

// "name = #rrggbb" lines. The writer's errors.
[[nodiscard]] Result<void> writePlain(input::Writer& out, std::span<const NamedColor> colors) noexcept;

// The names run down the columns: the one in row r and column c is name
// number c * rows + r.
struct Layout {
  std::uint16_t column_width;
  std::uint16_t columns;
  std::uint16_t rows;
};
[[nodiscard]] Layout layout(std::uint16_t terminal_width, std::size_t names, std::size_t longest) noexcept;

// The columns printed on the controlling terminal. Exit status 0;
// IoctlError when the size cannot be read, OutOfMemory, the terminal's and
// the writer's errors.
[[nodiscard]] Result<std::uint8_t> printColumns(Allocator& allocator, std::span<const NamedColor> colors,
                                                TerminalSizeReader read_size = readTerminalSize) noexcept;

}  // namespace nimbrel::cli::listColors
