// One frame of the theme browser: the list pane, the preview and the
// overlay of the mode, drawn from scratch from the browser's state.

#include <algorithm>
#include <array>
#include <utility>

#include "base/Writer.h"
#include "cli/PaneDrawing.h"
#include "cli/ThemePreview.h"
#include "tui/GraphemeWidth.h"
#include "tui/unicode/GraphemeIterator.h"

namespace nimbrel::cli::listThemes {
namespace {

using tui::BorderOptions;
using tui::Cell;
using tui::Color;
using tui::Segment;
using tui::Style;
using tui::Window;

constexpr std::uint16_t list_width = 32;
// Button numbers as terminals report them; the wheel arrives as a button too, one number for each
// direction.
constexpr std::uint8_t left_button = 0;
constexpr std::uint8_t wheel_up = 64;
constexpr std::uint8_t wheel_down = 65;

struct FrameColors {
  Style pane;
  Style selected;
  Style hovered;
};

// The selected row has the same green text in both schemes and only its background changes; a
// hovered row keeps the text colour of the pane.
FrameColors frameColors(tui::ColorScheme scheme) noexcept {
  const bool dark = scheme == tui::ColorScheme::dark;
  const Style pane = paneStyle(scheme);
  return {
      .pane = pane,
      .selected = {.fg = Color::rgb(0x00, 0xAA, 0x00),
                   .bg = dark ? Color::rgb(0x33, 0x33, 0x33) : Color::rgb(0xAA, 0xAA, 0xAA)},
      .hovered = {.fg = pane.fg, .bg = dark ? Color::rgb(0x22, 0x22, 0x22) : Color::rgb(0xBB, 0xBB, 0xBB)},
  };
}

// An overlay window: bordered and filled in the pane style.
Window overlay(const Window& screen, std::int32_t x, std::int32_t y, std::uint16_t width, std::uint16_t height,
               const Style& pane) noexcept {
  const Window inside = screen.child({.x_off = x,
                                      .y_off = y,
                                      .width = width,
                                      .height = height,
                                      .border = {.where = BorderOptions::all, .style = pane}});
  // Covers the list and the preview drawn before it, so that nothing shows through between the
  // lines of text.
  inside.fill(blank(pane));
  return inside;
}

// The stored mouse event, used up; in list mode the wheel moves the
// selection and a click picks a row. The row under the pointer, when it is
// over the list pane.
std::optional<std::uint16_t> applyMouse(ThemePreview& state, const Window& pane) noexcept {
  // Taken out of the state in every mode, so a click made while help is open isn't applied to the
  // list after help closes.
  const std::optional<tui::Mouse> mouse = std::exchange(state.mouse, std::nullopt);
  if (!mouse || state.mode != Mode::list) return std::nullopt;
  // Checked before the pointer's position, so the wheel moves the selection over the preview as
  // well.
  if (mouse->button == wheel_down) moveSelection(state, 1);
  if (mouse->button == wheel_up) moveSelection(state, -1);
  if (mouse->col >= pane.width || mouse->row >= pane.height) return std::nullopt;
  // Acts on the release, so that a press and its release count as one click.
  if (mouse->button == left_button && mouse->type == tui::MouseType::release) {
    // Uses the window of the previous frame, the one the user clicked on. With window 10, a click
    // on row 3 means position 13. Rows below the last theme are ignored.
    const std::size_t position = state.window + mouse->row;
    if (position < state.filtered.size()) state.current = position;
  }
  return mouse->row;
}

// Scrolls just far enough for the selection to be on the pane. Must run after the mouse and before
// the rows are drawn, as the mouse can move the selection and drawRows starts at window.
void keepSelectionVisible(ThemePreview& state, std::uint16_t height) noexcept {
  if (state.filtered.empty()) {
    state.current = state.window = 0;
    return;
  }
  if (state.current < state.window) state.window = state.current;
  // With 20 rows, window 0 and current 25, the last visible position is 19, so the window becomes
  // 6 and the selection sits on the bottom row. A height of 0 is left out because it has no last
  // row.
  if (height > 0 && state.current > state.window + height - 1) state.window = state.current - height + 1;
  if (state.window >= state.filtered.size()) state.window = state.filtered.size() - 1;
}

// Draws from window downwards until the pane or the list ends. Each name is a link to its theme's
// file, with the link text allocated in the arena; a failed allocation ends the frame with that
// error.
Result<void> drawRows(const ThemePreview& state, const Window& pane, Allocator& arena,
                      std::optional<std::uint16_t> hovered, const FrameColors& colors) noexcept {
  const std::uint16_t width = pane.width;
  for (std::uint16_t row = 0; row < pane.height; ++row) {
    const std::size_t position = state.window + row;
    if (position >= state.filtered.size()) break;
    const ThemeEntry& entry = state.themes[state.filtered[position]];
    const bool selected = position == state.current;
    // Selection wins over hovering. Without a pointer on the pane hovered is empty and equals no
    // row.
    const Style style = selected ? colors.selected : hovered == row ? colors.hovered : colors.pane;
    if (selected) printAt(pane, row, 0, {"❯ ", colors.selected});
    const std::string_view uri = TRY(fileUri(arena, entry.path));
    printAt(pane, row, 2, {entry.theme, style, {.uri = uri, .params = {}}});
    if (!selected) continue;
    // Extends the selection's background from the name to the closing mark. In 32 columns "Night"
    // fills columns 2 to 6, the blanks 7 to 29, and the mark starts at 30. A name that leaves no
    // room is followed directly by the mark.
    if (entry.theme.size() + 4 < width) {
      for (std::size_t col = entry.theme.size() + 2; col + 3 <= width; ++col) {
        pane.writeCell(std::uint16_t(col), row, blank(colors.selected));
      }
    }
    // The check keeps width - 2 from wrapping around on a very narrow pane.
    if (width >= 2) printAt(pane, row, std::uint16_t(width - 2), {" ❮", colors.selected});
  }
  return {};
}

struct HelpRow {
  std::string_view keys;
  std::string_view description;
};

// The size is part of the type, and drawHelp's window height is fixed to suit it; a new row needs
// both changed.
constexpr std::array<HelpRow, 19> help_rows = {{
    {"^C, q, ESC", "Quit."},
    {"F1, ?, ^H", "Toggle help window."},
    {"f", "Cycle through theme filters."},
    {"k, ↑", "Move up 1 theme."},
    {"ScrollUp", "Move up 1 theme."},
    {"PgUp", "Move up 20 themes."},
    {"j, ↓", "Move down 1 theme."},
    {"ScrollDown", "Move down 1 theme."},
    {"PgDown", "Move down 20 themes."},
    {"h, x", "Show palette numbers in hexadecimal."},
    {"d", "Show palette numbers in decimal."},
    {"c", "Copy theme name to the clipboard."},
    {"C", "Copy theme path to the clipboard."},
    {"Home", "Go to the start of the list."},
    {"End", "Go to the end of the list."},
    {"/", "Start search."},
    {"^X, ^/", "Clear search."},
    {"⏎", "Save theme or close search window."},
    {"w", "Write theme to auto config file."},
}};

void drawHelp(const Window& screen, const Style& pane) noexcept {
  // Centred by subtracting half of 60 and half of 22: a screen of 100 by 30 puts the corner at
  // column 20, row 4. On a smaller screen the corner stays at 0 and doesn't go negative.
  const Window help =
      overlay(screen, std::max(screen.width / 2 - 30, 0), std::max(screen.height / 2 - 11, 0), 60, 22, pane);
  for (std::uint16_t i = 0; i < help_rows.size(); ++i) {
    const auto row = std::uint16_t(i + 1);
    printAt(help, row, 2, {help_rows[i].keys, pane});
    printAt(help, row, 15, {"—", pane});
    printAt(help, row, 17, {help_rows[i].description, pane});
  }
}

// Counts what a reader sees as characters, the unit of search_offset, and not bytes.
std::size_t graphemeCount(std::string_view text) noexcept {
  std::size_t count = 0;
  tui::unicode::GraphemeIterator clusters(text);
  while (clusters.next()) ++count;
  return count;
}

// Display width of the graphemes of `text` from the `skip`th on.
std::size_t widthFrom(std::string_view text, std::size_t skip, tui::WidthMethod method) noexcept {
  std::size_t width = 0;
  std::size_t index = 0;
  tui::unicode::GraphemeIterator clusters(text);
  while (const auto cluster = clusters.next()) {
    // The index rises for skipped graphemes too, since it is compared with a position in the whole
    // text.
    if (index++ >= skip) width += tui::gwidth(text.substr(cluster->start, cluster->length), method);
  }
  return width;
}

// Draws the part of the search text around the cursor. search_offset, the number of graphemes
// scrolled off to the left, is kept in the state between frames, so the text doesn't jump with
// each key.
void drawSearchField(ThemePreview& state, tui::Screen& screen, const Window& field, const Style& pane) noexcept {
  const std::string_view before = state.text_input.beforeCursor();
  const std::string_view after = state.text_input.afterCursor();
  const tui::WidthMethod method = screen.width_method;
  const std::size_t before_count = graphemeCount(before);
  // After deletions the old offset can lie behind the cursor; it is pulled back to it.
  if (before_count < state.search_offset) state.search_offset = std::uint16_t(before_count);
  // Scrolls until the text up to the cursor is narrower than the field, which leaves a column for
  // the cursor. In a field of 10, fifteen narrow characters measure 15, so the offset rises by 6
  // and 9 remain. Graphemes can differ in width, hence the new measurement after each step. The
  // test for 0 ends the loop for a field without columns.
  for (std::size_t shown = widthFrom(before, state.search_offset, method); shown >= field.width && shown > 0;
       shown = widthFrom(before, state.search_offset, method)) {
    const std::size_t raised = std::size_t(state.search_offset) + (shown - field.width + 1);
    state.search_offset = std::uint16_t(std::min<std::size_t>(raised, 65535));
    // The offset can't grow past the limit of its type, so going on would repeat the same step
    // forever.
    if (state.search_offset == 65535) break;
  }

  std::size_t col = 0;
  std::size_t cursor_col = 0;
  std::size_t index = 0;
  bool full = false;
  const std::array<std::string_view, 2> parts = {before, after};
  for (std::size_t part = 0; part < parts.size() && !full; ++part) {
    const std::string_view text = parts[part];
    tui::unicode::GraphemeIterator clusters(text);
    while (!full) {
      const auto cluster = clusters.next();
      if (!cluster) break;
      // The index runs on across both parts, so the offset counts from the start of the whole
      // text.
      if (index++ < state.search_offset) continue;
      const std::string_view grapheme = text.substr(cluster->start, cluster->length);
      const std::uint16_t width = tui::gwidth(grapheme, method);
      // Stops one column early, so that the last cell is free for the ellipsis that marks cut-off
      // text.
      if (col + width >= field.width) {
        if (field.width > 0) field.writeCell(std::uint16_t(field.width - 1), 0, {.char_ = {"…", 1}, .style = pane});
        full = true;
        break;
      }
      field.writeCell(std::uint16_t(col), 0, {.char_ = {grapheme, std::uint8_t(width)}, .style = pane});
      col += width;
    }
    // The column reached after the text before the cursor is where the cursor belongs.
    if (part == 0) cursor_col = col;
  }
  // Drawn last, over the first visible cell, to show that text is hidden on the left.
  if (state.search_offset > 0) field.writeCell(0, 0, {.char_ = {"…", 1}, .style = pane});
  screen.cursor_vis = true;
  // The window's offset turns the column into a screen position. It can be negative on a small
  // screen, so it is held at 0 before the conversion to an unsigned type.
  screen.cursor_col = std::uint16_t(std::max<std::int64_t>(field.x_off + std::int64_t(cursor_col), 0));
  screen.cursor_row = std::uint16_t(std::max<std::int32_t>(field.y_off, 0));
}

void drawSearch(ThemePreview& state, tui::Screen& screen, const Window& whole, const Style& pane) noexcept {
  // Leaves 20 columns free on each side: 100 columns give a box of 60, and 40 or fewer give one of
  // width 0.
  const auto width = std::uint16_t(std::max(whole.width - 40, 0));
  const Window box = overlay(whole, 20, whole.height - 5, width, 3, pane);
  drawSearchField(state, screen, box, pane);
}

constexpr std::string_view documentation_address = "https://nimbrel.org/docs/config/reference";

Result<void> drawSave(const ThemePreview& state, const Window& whole, Allocator& arena, const Style& pane) noexcept {
  const Window save =
      overlay(whole, std::max(whole.width / 2 - 46, 0), std::max(whole.height / 2 - 8, 0), 92, 17, pane);
  // current must be a position inside the list; moveSelection and filterThemes keep it there. An
  // empty list shows the line without a name.
  const std::string_view name = state.filtered.empty() ? "" : state.themes[state.filtered[state.current]].theme;
  // Eight is the length of "theme = ", so the buffer holds exactly the finished line.
  const std::span<char> line = TRY(arena.allocArray<char>(8 + name.size()));
  input::SpanWriter out(line);
  TRY(input::writeAll(out, {"theme = ", name}));
  const std::array<std::string_view, 15> lines = {
      "",
      "To apply this theme, add the following line to your Nimbrel configuration:",
      "",
      out.written(),
      "",
      "Save the configuration file and then reload it to apply the new theme.",
      "",
      "Or press 'w' to write an auto theme file to your system's preferred default config path.",
      "Then add the following line to your Nimbrel configuration and reload:",
      "",
      "config-file = ?auto/theme.nimbrel",
      "",
      "For more details on configuration and themes, visit the Nimbrel documentation:",
      "",
      documentation_address,
  };
  // The index of a line is also its row in the window. Row 0 is empty and skipped, and a longer
  // text needs a taller window.
  for (std::uint16_t row = 1; row < lines.size(); ++row) {
    if (!lines[row].empty()) printAt(save, row, 2, {lines[row], pane});
  }
  return {};
}

}  // namespace

void moveSelection(ThemePreview& state, std::int64_t by) noexcept {
  if (state.filtered.empty()) {
    state.current = 0;
    return;
  }
  // Signed, so that a move above the top becomes negative and is clamped to 0 where an unsigned
  // value would wrap around. The empty list is handled before, because its size minus one would
  // wrap too.
  const auto last = std::int64_t(state.filtered.size() - 1);
  state.current = std::size_t(std::clamp(std::int64_t(state.current) + by, std::int64_t(0), last));
}

// The order matters: the mouse may change the selection, the window is then scrolled to it, and
// only after that are the rows and the preview drawn. The overlay comes last because it lies on
// top of both. An error ends the frame at the step where it occurs.
Result<void> drawFrame(ThemePreview& state, tui::Screen& screen, Allocator& arena) noexcept {
  const Window whole = Window::of(screen);
  whole.fill(Cell{});
  screen.mouse_shape = tui::MouseShape::default_;
  const FrameColors colors = frameColors(state.color_scheme);

  const Window pane = whole.child({.width = list_width, .height = whole.height});
  const std::optional<std::uint16_t> hovered = applyMouse(state, pane);
  keepSelectionVisible(state, pane.height);
  pane.fill(blank(colors.pane));
  TRY(drawRows(state, pane, arena, hovered, colors));
  // The preview starts in the column right of the list pane.
  TRY(loadTheme(state, arena, whole, std::uint16_t(pane.x_off + pane.width)));

  switch (state.mode) {
    case Mode::list:
      screen.cursor_vis = false;
      break;
    case Mode::help:
      drawHelp(whole, colors.pane);
      screen.cursor_vis = false;
      break;
    case Mode::search:
      // The cursor isn't hidden here: drawSearchField shows it and places it in the text.
      drawSearch(state, screen, whole, colors.pane);
      break;
    case Mode::save:
      TRY(drawSave(state, whole, arena, colors.pane));
      break;
  }
  return {};
}

}  // namespace nimbrel::cli::listThemes
