/*
 * Orders the X11 colour names and prints a given list of them, either as plain lines or in columns
 * on a terminal. Both printers take the colours in the order they are handed and share formatValue
 * for the hexadecimal text. For columns, printColumns prepares the texts in an arena and passes a
 * callback to printOnTerminal; the callback learns the terminal's width, asks layout for the grid
 * and fills the screen before printing it.
 */
#include "cli/ListColors.h"

#include <algorithm>
#include <array>

#include "base/Arena.h"
#include "tui/Window.h"

namespace nimbrel::cli::listColors {

namespace {

using tui::Segment;

// Only A to Z change; other bytes, those above 0x7F included, pass through.
constexpr char folded(char c) noexcept { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// "#rrggbb".
constexpr std::size_t value_length = 7;

// Writes exactly seven characters and no zero byte, so readers need the length. A component of 171
// (0xAB) gives digits[10] and digits[11], "ab".
void formatValue(const terminal::color::RGB& rgb, std::span<char, value_length> out) noexcept {
  constexpr std::string_view digits = "0123456789abcdef";
  out[0] = '#';
  const std::uint8_t components[] = {rgb.r, rgb.g, rgb.b};
  for (std::size_t i = 0; i < 3; ++i) {
    out[1 + 2 * i] = digits[components[i] >> 4];
    out[2 + 2 * i] = digits[components[i] & 0xF];
  }
}

std::size_t longestName(std::span<const NamedColor> colors) noexcept {
  std::size_t longest = 0;
  for (const NamedColor& color : colors) longest = std::max(longest, color.name.size());
  return longest;
}

}  // namespace

// The casts make bytes above 0x7F sort after ASCII even where char is signed. Names that differ
// only in case are equal: neither is less.
bool lessThan(std::string_view a, std::string_view b) noexcept {
  return std::ranges::lexicographical_compare(a, b, [](char x, char y) {
    return static_cast<unsigned char>(folded(x)) < static_cast<unsigned char>(folded(y));
  });
}

Result<GrowableArray<NamedColor>> sortedColors(Allocator& allocator) noexcept {
  const std::span<const NamedColor> all = terminal::color::x11Colors();
  GrowableArray<NamedColor> sorted;
  // Room for the whole table is reserved first, which is why the results of the appends below can
  // be dropped.
  if (const Result<void> reserved = sorted.reserve(allocator, all.size()); !reserved) return fail(reserved.error());
  for (const NamedColor& color : all) (void)sorted.append(allocator, color);
  // Stable, so names equal apart from case keep the table's order.
  std::ranges::stable_sort(sorted.items(), lessThan, &NamedColor::name);
  return sorted;
}

Result<void> writePlain(input::Writer& out, std::span<const NamedColor> colors) noexcept {
  std::array<char, value_length> value;
  for (const NamedColor& color : colors) {
    formatValue(color.rgb, value);
    TRY(out.write(color.name));
    TRY(out.write(" = "));
    TRY(out.write({value.data(), value.size()}));
    TRY(out.write("\n"));
  }
  return {};
}

Layout layout(std::uint16_t terminal_width, std::size_t names, std::size_t longest) noexcept {
  // An entry's texts take the longest name plus 14: " = " is 3, the value 7, the gap 2 and the
  // sample 2. The fifteenth cell stays blank.
  const std::size_t column_width = longest + 15;
  // At least one column, however narrow the terminal; zero would also divide by zero below.
  const std::size_t columns = std::max<std::size_t>((terminal_width + 2u) / column_width, 1);
  // The extra row makes room for a remainder and keeps rows above zero: 782 names in 2 columns
  // give 392 rows.
  return {std::uint16_t(column_width), std::uint16_t(columns), std::uint16_t(names / columns + 1)};
}

Result<std::uint8_t> printColumns(Allocator& allocator, std::span<const NamedColor> colors,
                                  TerminalSizeReader read_size) noexcept {
  config::Arena arena(allocator);
  const std::size_t longest = longestName(colors);
  // The cells refer to these texts until the screen has been printed.
  const std::span<char> values = TRY(arena.allocArray<char>(colors.size() * value_length));
  const std::span<char> spaces = TRY(arena.allocArray<char>(longest));
  std::ranges::fill(spaces, ' ');
  const std::string_view padding(spaces.data(), spaces.size());

  const auto draw = [&](tui::Ui& ui, tui::FlushingWriter& writer, tui::Winsize size) -> Result<void> {
    const Layout columns = layout(size.cols, colors.size(), longest);
    TRY(ui.resize(allocator, writer, {.rows = columns.rows, .cols = size.cols}));
    const tui::Window screen = tui::Window::of(ui.screen);
    screen.fill(tui::Cell{.default_ = true});
    for (std::size_t i = 0; i < colors.size(); ++i) {
      const NamedColor& color = colors[i];
      // Each colour has its own seven bytes, because the cells keep views: one shared buffer would
      // leave every entry showing the last value.
      const std::span<char, value_length> value(values.data() + i * value_length, value_length);
      formatValue(color.rgb, value);
      const tui::Style sample{.bg = tui::Color::rgb(color.rgb.r, color.rgb.g, color.rgb.b)};
      const Segment segments[] = {
          {.text = color.name},
          {.text = padding.substr(0, longest - color.name.size())},
          {.text = " = "},
          {.text = {value.data(), value.size()}},
          {.text = "  "},
          {.text = "  ", .style = sample},
      };
      // Fills downwards: with 392 rows and a width of 37, colour 400 lands in column 1, row 8, at
      // x 37.
      const tui::Window cell = screen.child({.x_off = std::int32_t(i / columns.rows * columns.column_width),
                                             .y_off = std::int32_t(i % columns.rows),
                                             .width = columns.column_width,
                                             .height = 1});
      (void)cell.print(segments, {.wrap = tui::PrintOptions::Wrap::none});
    }
    return ui.prettyPrint(writer);
  };
  return printOnTerminal(allocator, read_size, draw);
}

}  // namespace nimbrel::cli::listColors
