// The preview of the selected theme, drawn in the theme's own colours.

#include <algorithm>
#include <array>
#include <memory>

#include "base/Writer.h"
#include "cli/PaneDrawing.h"
#include "cli/ThemePreview.h"
#include "cli/ThemeSample.h"
#include "config/Config.h"

namespace nimbrel::cli::listThemes {
namespace {

using tui::Cell;
using tui::PrintOptions;
using tui::Segment;
using tui::Style;
using tui::Window;

// Heights in rows of the sections stacked from the top of the preview. Without problems to report,
// the palette starts at row 4, the sample at 10 and the prose at 34, so the prose shows on screens
// taller than 34 rows.
constexpr std::uint16_t header_height = 4;
constexpr std::uint16_t palette_height = 6;
constexpr std::uint16_t sample_height = 24;

tui::Color rgbOf(const config::Color& color) noexcept { return tui::Color::rgb(color.r, color.g, color.b); }

// Colours for what is drawn outside the theme's own: the browser's pane style, and red on the same
// background for problems.
struct PaneColors {
  Style pane;
  Style problem;
};

PaneColors paneColors(tui::ColorScheme scheme) noexcept {
  const Style pane = paneStyle(scheme);
  return {.pane = pane, .problem = {.fg = tui::Color::rgb(0xFF, 0, 0), .bg = pane.bg}};
}

// The theme's colours, the unset ones taken as the preview shows them.
struct ThemeColors {
  // The declaration order matters: members are initialised in this order, and pick reads fg and
  // bg, so those two must stay ahead of the colours that fall back on them.
  tui::Color fg, bg, cursor, cursor_text, selection_bg, selection_fg;
  std::array<tui::Color, 256> palette;

  // An unset cursor or selection background becomes the theme's foreground, and the text on it the
  // theme's background, which shows both as inverted text.
  explicit ThemeColors(const config::Config& config) noexcept
      : fg(rgbOf(config.foreground)),
        bg(rgbOf(config.background)),
        cursor(pick(config.cursor_color, fg)),
        cursor_text(pick(config.cursor_text, bg)),
        selection_bg(pick(config.selection_background, fg)),
        selection_fg(pick(config.selection_foreground, bg)) {
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = rgbOf(config.palette.colors[i]);
  }

  Style text() const noexcept { return {.fg = fg, .bg = bg}; }
  Style ink(std::uint8_t entry) const noexcept { return {.fg = palette[entry], .bg = bg}; }

  // Starts from the plain text style, so bold keeps the theme's two colours. The palette roles
  // change the foreground alone, while selection and cursor replace both colours.
  Style of(const SampleSegment& segment) const noexcept {
    Style style = text();
    switch (segment.role) {
      case SampleSegment::Role::text:
        break;
      case SampleSegment::Role::palette:
        style = ink(segment.palette);
        break;
      case SampleSegment::Role::palette_underlined:
        style = ink(segment.palette);
        style.ul_style = tui::UnderlineStyle::single;
        break;
      case SampleSegment::Role::bold:
        style.bold = true;
        break;
      case SampleSegment::Role::selection:
        style = {.fg = selection_fg, .bg = selection_bg};
        break;
      case SampleSegment::Role::cursor:
        style = {.fg = cursor_text, .bg = cursor};
        break;
    }
    return style;
  }

 private:
  // Turns an optional setting into a fixed colour. A setting that refers to a cell's own colours
  // has no single value, so the theme's foreground or background stands for it.
  tui::Color pick(const std::optional<config::TerminalColor>& chosen, tui::Color unset) const noexcept {
    if (!chosen) return unset;
    if (const auto* color = std::get_if<config::Color>(&chosen->value)) return rgbOf(*color);
    return std::holds_alternative<config::TerminalColor::CellForeground>(chosen->value) ? fg : bg;
  }
};

// Halves width and length separately: 15 bytes in 48 columns start at 24 - 7 = 17. The subtraction
// is signed so that a text longer than the width, say 50 in 20, gives -15 and is held at column 0
// instead of wrapping to a huge one.
std::uint16_t centred(std::uint16_t width, std::size_t length) noexcept {
  const long start = long(width / 2) - long(length / 2);
  return std::uint16_t(std::max(start, 0L));
}

// What a writer function writes, in `allocator`.
template <class Writing>
Result<std::string_view> textOf(Allocator& allocator, Writing writing) noexcept {
  // The writer function runs twice, first to count the bytes and then to fill an array of exactly
  // that size. It must therefore write the same bytes both times and keep no state between the
  // runs.
  input::CountingWriter counting;
  TRY(writing(counting));
  // An empty text needs no allocation.
  if (counting.count == 0) return std::string_view();
  const std::span<char> bytes = TRY(allocator.allocArray<char>(counting.count));
  input::SpanWriter out(bytes);
  TRY(writing(out));
  return out.written();
}

// The slash is kept so that a path stays divided into its folders. The percent sign is not in the
// set, so one in a file name becomes %25 and cannot be mistaken for an escape.
bool keptInUri(char byte) noexcept {
  if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')) return true;
  return std::string_view("-._~!$&'()*+,;=:@/").find(byte) != std::string_view::npos;
}

// Fills the whole parent, the list's columns included, before placing the message.
void drawNothingSelected(const Window& parent, const PaneColors& colors) noexcept {
  parent.fill(blank(colors.pane));
  const int row = parent.height / 2 - 1;
  const int col = parent.width / 2 - 7;
  // The sums are done in int so that a small window gives a negative number here. Below 2 rows or
  // 14 columns the filled pane is left without the message.
  if (row < 0 || col < 0) return;
  printAt(parent, std::uint16_t(row), std::uint16_t(col), {"No theme found!", colors.pane});
}

// Uses the pane's colours because no theme was loaded to take any from. The three lines sit around
// the middle row: on 24 rows they are at 11, 12 and 13.
Result<void> drawLoadFailure(const Window& panel, Allocator& allocator, const ThemeEntry& entry, Error error,
                             const PaneColors& colors) noexcept {
  panel.fill(blank(colors.pane));
  // Composed in the allocator and not in a local buffer, since the screen keeps the text until it
  // is rendered, after this function has returned.
  const std::string_view opening = TRY(textOf(allocator, [&](input::Writer& out) {
    return input::writeAll(out, {"Unable to open ", entry.theme, " from:"});
  }));
  const std::string_view uri = TRY(fileUri(allocator, entry.path));
  const std::string_view name = errorName(error);
  const std::string_view reason = TRY(textOf(allocator, [&](input::Writer& out) {
    return input::writeAll(out, {"error.", name});
  }));
  const std::uint16_t middle = panel.height / 2;
  const std::uint16_t w = panel.width;
  // In a panel of fewer than 2 rows the middle is row 0, and the check keeps the line from being
  // placed above it.
  printAt(panel, middle > 0 ? middle - 1 : 0, centred(w, opening.size()), {opening, colors.problem});
  printAt(panel, middle, centred(w, entry.path.size()), {entry.path, colors.problem, {.uri = uri, .params = {}}});
  printAt(panel, std::uint16_t(middle + 1), centred(w, reason.size()), {reason, colors.problem});
  return {};
}

// Lays out 16 entries as two bands of eight, 3 rows to a band and 8 columns to an entry. Entry 10
// has its label at row 3, column 16 and its block in columns 20 to 23 of rows 3 and 4; row 5 stays
// blank as a gap.
void drawPalette(const Window& area, const ThemeColors& theme, bool hex) noexcept {
  // The labels of both tables are padded to 3 cells, so switching to hexadecimal overwrites the
  // old label completely and moves nothing.
  static constexpr std::array<std::string_view, 16> decimal = {"  0", "  1", "  2", "  3", "  4", "  5",
                                                               "  6", "  7", "  8", "  9", " 10", " 11",
                                                               " 12", " 13", " 14", " 15"};
  static constexpr std::array<std::string_view, 16> hexadecimal = {" 00", " 01", " 02", " 03", " 04", " 05",
                                                                   " 06", " 07", " 08", " 09", " 0a", " 0b",
                                                                   " 0c", " 0d", " 0e", " 0f"};
  for (std::uint8_t i = 0; i < 16; ++i) {
    const auto row = std::uint16_t(i / 8 * 3);
    const auto col = std::uint16_t(i % 8 * 8);
    printAt(area, row, col, {hex ? hexadecimal[i] : decimal[i], theme.text()});
    for (const std::uint16_t block_row : {row, std::uint16_t(row + 1)}) {
      printAt(area, block_row, std::uint16_t(col + 4), {"████", theme.ink(i)});
    }
  }
}

void drawSample(const Window& area, const ThemeColors& theme) noexcept {
  for (std::size_t row = 0; row < sample_rows; ++row) {
    // Holds the pieces of one row, so a row of the sample may have at most 16.
    std::array<Segment, 16> segments;
    const std::span<const SampleSegment> pieces = sampleRow(row);
    for (std::size_t i = 0; i < pieces.size(); ++i) segments[i] = {pieces[i].text, theme.of(pieces[i])};
    (void)area.print(std::span(segments).first(pieces.size()),
                     {.row_offset = std::uint16_t(row), .col_offset = 2, .wrap = PrintOptions::Wrap::none});
    if (!isRuleRow(row)) continue;
    const Cell rule{.char_ = {"─", 1}, .style = theme.ink(rule_palette)};
    // Drawn after the row's own pieces, so the line covers whatever they put from column 10 on and
    // runs to the right edge.
    for (std::uint16_t col = 10; col < area.width; ++col) area.writeCell(col, std::uint16_t(row), rule);
  }
}

// Words are compared whole, so one with a comma or full stop attached does not match and keeps the
// plain style. "ipsum" gets palette entry 2; the others keep the text colours and gain bold,
// italic or an underline.
Style proseStyle(std::string_view word, const ThemeColors& theme) noexcept {
  Style style = theme.text();
  using tui::UnderlineStyle;
  static constexpr std::pair<std::string_view, UnderlineStyle> underlined[] = {
      {"auctor", UnderlineStyle::single}, {"dui", UnderlineStyle::double_},  {"odio", UnderlineStyle::curly},
      {"enim", UnderlineStyle::dotted},   {"erat", UnderlineStyle::dashed},
  };
  if (word == "ipsum") return theme.ink(2);
  if (word == "consectetur") style.bold = true;
  if (word == "Praesent") style.bold = style.italic = true;
  for (const auto& [styled, underline] : underlined) {
    if (word == styled) style.ul_style = underline;
  }
  return style;
}

// Fills the area with the prose, wrapping it by word. It starts on row 1, leaving a blank row
// under the sample, and repeats the text from the beginning until the rows run out.
void drawProse(const Window& area, const ThemeColors& theme) noexcept {
  std::uint16_t row = 1;
  std::uint16_t col = 2;
  std::size_t at = 0;
  while (row < area.height) {
    std::size_t end = placeholder_prose.find_first_of(" \n", at);
    if (end == std::string_view::npos) end = placeholder_prose.size();
    const std::string_view word = placeholder_prose.substr(at, end - at);
    // Steps over the separator. When nothing follows it the prose starts again at 0, so a final
    // newline does not yield an extra empty word.
    at = end + 1 >= placeholder_prose.size() ? 0 : end + 1;
    // A word may end exactly at the right edge: in 48 columns a 5-letter word fits at column 43
    // but moves to the next row from 44. A word wider than a whole row is still printed at column
    // 2, which keeps the loop moving forward.
    if (col + word.size() > area.width) {
      ++row;
      col = 2;
      if (row >= area.height) break;
    }
    printAt(area, row, col, {word, proseStyle(word, theme)}, PrintOptions::Wrap::none);
    // Capped before the cast, as a sum above 0xFFFF would otherwise wrap round to a column near
    // the left edge.
    col = std::uint16_t(std::min<std::size_t>(col + word.size() + 1, 0xFFFF));
  }
}

// Returns the number of rows taken, 0 when the file had no problems, by which the caller moves the
// later sections down.
Result<std::uint16_t> drawProblems(const Window& parent, Allocator& allocator, std::uint16_t x, std::uint16_t row,
                                   const config::Config& config, const PaneColors& colors) noexcept {
  const std::span<const config::Diagnostic> diagnostics = config._diagnostics.diagnostics();
  if (diagnostics.empty()) return std::uint16_t(0);
  // One row for the heading, one blank and one for each problem: three problems take 5 rows, with
  // the messages on rows 2 to 4.
  const auto height = std::uint16_t(std::min<std::size_t>(diagnostics.size() + 2, 0xFFFF));
  const Window area = parent.child({.x_off = x, .y_off = row, .height = height});
  printAt(area, 0, centred(area.width, 50), {"Problems were encountered trying to load the theme:", colors.problem});
  for (std::size_t i = 0; i < diagnostics.size() && i + 2 < height; ++i) {
    // The diagnostics belong to the configuration, which loadTheme frees on return, so their text
    // is copied into the allocator for the screen to keep.
    const std::string_view line = TRY(textOf(allocator, [&](input::Writer& out) { return diagnostics[i].format(out); }));
    printAt(area, std::uint16_t(i + 2), 2, {line, colors.problem});
  }
  return height;
}

}  // namespace

tui::Style paneStyle(tui::ColorScheme scheme) noexcept {
  const tui::Color white = tui::Color::rgb(0xFF, 0xFF, 0xFF);
  const tui::Color black = tui::Color::rgb(0, 0, 0);
  return scheme == tui::ColorScheme::dark ? Style{.fg = white, .bg = black} : Style{.fg = black, .bg = white};
}

Result<std::string_view> fileUri(Allocator& allocator, std::string_view path) noexcept {
  // textOf calls this twice, which works because it depends on nothing but the path.
  return textOf(allocator, [&](input::Writer& out) -> Result<void> {
    TRY(out.write("file://"));
    if (path.empty()) return out.write("/");
    static constexpr std::string_view digits = "0123456789ABCDEF";
    for (const char byte : path) {
      if (keptInUri(byte)) {
        TRY(out.write({&byte, 1}));
        continue;
      }
      // A plain char may be signed, and a byte such as 0xC3 would then be negative and give a
      // wrong index into the digits. As unsigned it yields 12 and 3, hence "%C3"; a space yields
      // "%20".
      const auto value = static_cast<unsigned char>(byte);
      const char escaped[3] = {'%', digits[value >> 4], digits[value & 0xF]};
      TRY(out.write({escaped, 3}));
    }
    return {};
  });
}

Result<void> loadTheme(ThemePreview& state, Allocator& allocator, const Window& parent, std::uint16_t x) noexcept {
  const PaneColors colors = paneColors(state.color_scheme);
  // Has to come before the lookup below, since with an empty filtered list even position 0 is out
  // of range.
  if (state.filtered.empty()) {
    drawNothingSelected(parent, colors);
    return {};
  }
  // The lookup has two steps: current is a position in filtered, and the number found there is an
  // index into themes.
  const ThemeEntry& entry = state.themes[state.filtered[state.current]];
  const std::unique_ptr<config::Config> config = TRY(config::Config::makeDefault());
  // A panel that would start at or beyond the right edge gets width 0, where a plain subtraction
  // would go negative and wrap in the cast.
  const auto width = std::uint16_t(parent.width > x ? parent.width - x : 0);
  if (const Result<void> loaded = config->loadFile(entry.path, state.environment); !loaded) {
    // Running out of memory is passed to the caller. Other load errors belong to the theme file,
    // so they are drawn in the panel and the call still succeeds.
    if (loaded.error() == Error::OutOfMemory) return loaded;
    return drawLoadFailure(parent.child({.x_off = x, .width = width, .height = parent.height}), allocator, entry,
                           loaded.error(), colors);
  }

  const ThemeColors theme(*config);
  // Makes the window of one section and paints it with the theme's background before anything is
  // drawn there. A section starting below the parent is not filled, and without a height the
  // window is left open towards the bottom.
  const auto area = [&](std::uint16_t row, std::optional<std::uint16_t> height) {
    const Window window = parent.child({.x_off = x, .y_off = row, .width = width, .height = height});
    if (row < parent.height) window.fill(blank(theme.text()));
    return window;
  };

  const std::string_view uri = TRY(fileUri(allocator, entry.path));
  const Window header = area(0, header_height);
  Style title = theme.text();
  title.bold = title.italic = true;
  printAt(header, 1, centred(header.width, entry.theme.size()), {entry.theme, title, {.uri = uri, .params = {}}});
  printAt(header, 2, centred(header.width, entry.path.size()), {entry.path, theme.text(), {.uri = uri, .params = {}}},
          PrintOptions::Wrap::none);

  std::uint16_t row = header_height;
  // The rows used by problems push the rest down: with three of them the palette starts at row 9,
  // the sample at 15 and the prose at 39.
  row = std::uint16_t(row + TRY(drawProblems(parent, allocator, x, row, *config, colors)));
  drawPalette(area(row, palette_height), theme, state.hex);
  row = std::uint16_t(row + palette_height);
  drawSample(area(row, sample_height), theme);
  row = std::uint16_t(row + sample_height);
  if (row < parent.height) drawProse(area(row, std::nullopt), theme);
  return {};
}

}  // namespace nimbrel::cli::listThemes
