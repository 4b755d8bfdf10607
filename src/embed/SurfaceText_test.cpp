/*
 * Checks the C calls that read text out of a surface: a given range, the selection, the input at
 * the cursor, and the screen as VT sequences. The fixture fixes the grid at 80x24, draws by
 * feeding output and waits for it to be processed, so each read meets a known screen. Reads go
 * through helpers that prefill the record with a pattern, then copy and free the text. Expected
 * positions are worked out from the grid, with a range's offset and span counted in cells from the
 * viewport's first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "embed/SurfaceHandle.h"
#include "embed/TestApp.h"
#include "embed/TestSurface.h"
#include "terminal/TestStream.h"
#include "termio/TestPtyPair.h"

namespace nimbrel::embed {
namespace {

using termio::testing::eventually;

constexpr nimbrel_point_s exact(nimbrel_point_tag_e tag, std::uint32_t x, std::uint32_t y) {
  return {.tag = tag, .coord = NIMBREL_POINT_COORD_EXACT, .x = x, .y = y};
}
// The coordinate is a plain integer, so a test can also pass a value without a named constant,
// such as 7.
constexpr nimbrel_point_s corner(nimbrel_point_tag_e tag, std::int32_t coord) {
  return {.tag = tag, .coord = coord, .x = 0, .y = 0};
}

// A record no read would write: what a failed read must leave behind.
nimbrel_text_s untouched() {
  nimbrel_text_s text;
  std::memset(&text, 0x5a, sizeof text);
  return text;
}
// Compares raw bytes: two texts are the same here only if their pointers are, whatever characters
// they hold.
bool same(const nimbrel_text_s& a, const nimbrel_text_s& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A read's text, freed at once.
struct Read {
  std::string text;
  // Copied before the text was freed, so only its numbers may be used, not its text pointer.
  nimbrel_text_s record;
};

// The line "line NN" for n.
std::string numbered(int n) {
  // Below 100 the result has 7 characters, in columns 0 to 6; the expected spans and cursor
  // columns rest on that.
  char line[16];
  std::snprintf(line, sizeof line, "line %02d", n);
  return line;
}

// A headless 80x24 surface whose screen the test draws with fed output; its
// child, cat, is never written to.
class TextSurface : public testing::CatSurface {
 protected:
  void SetUp() override {
    CatSurface::SetUp();
    // A skip or a fatal failure in the base only returns from the base's SetUp, so it has to be
    // asked for here before the surface is touched.
    if (IsSkipped() || HasFatalFailure()) return;
    const termio::SurfaceSize& size = core().size;
    // The size is given in pixels, padding included, so that exactly 80 by 24 cells are left
    // inside it.
    core().setScreenSize(80 * size.cell_width + size.padding_left + size.padding_right,
                         24 * size.cell_height + size.padding_top + size.padding_bottom);
    // Waits until the terminal itself has the new grid; output fed before that would wrap and
    // scroll at another size.
    ASSERT_TRUE(eventually([&] {
      const std::lock_guard lock(core().renderer_state_mutex);
      return core().terminal.cols == 80 && core().terminal.rows == 24;
    }));
  }
  surface::CoreSurface& core() { return *SurfaceHandle::of(surface).core; }

  // Feeds `bytes` and waits until the terminal processed them: a title fed
  // after them shows it.
  void feed(const std::string& bytes) {
    // The counter gives each feed its own title, so one left by an earlier feed can't end the wait
    // too soon.
    const std::string title = "fed " + std::to_string(++feeds);
    const std::string all = bytes + "\x1b]2;" + title + "\x07";
    ASSERT_TRUE(nimbrel_surface_feed_output(surface, all.data(), all.size()));
    ASSERT_TRUE(eventually([&] {
      // Ticks the app on each poll, before the mutex is taken, so the tick doesn't run under the
      // test's own lock.
      nimbrel_app_tick(app.app);
      const std::lock_guard lock(core().renderer_state_mutex);
      return core().terminal.title() == title;
    }));
  }
  // 40 numbered lines: "line 00" to "line 16" in the history, the rest and
  // an empty row with the cursor on the screen.
  void feedNumberedLines() {
    std::string lines;
    for (int n = 0; n < 40; ++n) lines += numbered(n) + "\r\n";
    feed(lines);
  }

  // Gives nothing when the read fails, after checking that the record still holds its pattern; a
  // text that was read goes to take, which frees it.
  std::optional<Read> readText(const nimbrel_selection_s& range) {
    nimbrel_text_s record = untouched();
    if (!nimbrel_surface_read_text(surface, range, &record)) {
      EXPECT_TRUE(same(record, untouched())) << "a failed read writes nothing";
      return std::nullopt;
    }
    return take(record);
  }
  std::optional<Read> readSelection() {
    nimbrel_text_s record = untouched();
    if (!nimbrel_surface_read_selection(surface, &record)) {
      EXPECT_TRUE(same(record, untouched()));
      return std::nullopt;
    }
    return take(record);
  }
  std::optional<std::string> readCursorLine() {
    nimbrel_text_s record = untouched();
    if (!nimbrel_surface_read_cursor_line(surface, &record)) {
      EXPECT_TRUE(same(record, untouched()));
      return std::nullopt;
    }
    const Read read = take(record);
    // This read reports no place: the corner is -1, -1 and the offset 0, while the span holds the
    // text's length in bytes rather than cells.
    EXPECT_EQ(read.record.top_left_x, -1.0);
    EXPECT_EQ(read.record.top_left_y, -1.0);
    EXPECT_EQ(read.record.cell_offset, 0u);
    EXPECT_EQ(read.record.cell_span, read.text.size());
    return read.text;
  }
  // VT text after the foreground and background colours it begins with.
  std::string rowsOf(const std::string& vt) {
    // Builds the sequence that sets a default colour, OSC 10 for the foreground and 11 for the
    // background, with two hex digits a channel. The colour must have a value, as it is read
    // unchecked.
    const auto osc = [](int number, const std::optional<terminal::Rgb>& color) {
      return fmt::format("\x1b]{};rgb:{:02x}/{:02x}/{:02x}\x1b\\", number, color->r, color->g, color->b);
    };
    const terminal::ColorSet& colors = core().terminal.colors;
    const std::string colours = osc(10, colors.foreground.default_value) + osc(11, colors.background.default_value);
    EXPECT_EQ(vt.substr(0, colours.size()), colours);
    return vt.substr(colours.size());
  }
  struct ScreenRead {
    std::string text;
    nimbrel_screen_info_s info;
  };
  ScreenRead readScreenVt(bool include_scrollback) {
    nimbrel_text_s record = untouched();
    nimbrel_screen_info_s info{};
    EXPECT_TRUE(nimbrel_surface_read_screen_vt(surface, include_scrollback, &record, &info));
    const Read read = take(record);
    EXPECT_EQ(read.record.top_left_x, -1.0);
    EXPECT_EQ(read.record.cell_offset, 0u);
    EXPECT_EQ(read.record.cell_span, read.text.size());
    return {read.text, info};
  }

  // Ends the life of a successfully read text: checks the zero byte after its text_len bytes,
  // copies it and frees it, so callers have nothing to release. A record from a failed read must
  // not come here, since its pointer is followed.
  static Read take(nimbrel_text_s record) {
    EXPECT_EQ(record.text[record.text_len], '\0');
    Read read{std::string(record.text, record.text_len), record};
    nimbrel_surface_free_text(nullptr, &record);
    return read;
  }

  // Where the viewport's cell x, y lies in points: its left edge and baseline.
  std::pair<double, double> pointOf(std::uint32_t x, std::uint32_t y) {
    // Works in pixels, then divides by the scale of each axis. The baseline is measured up from
    // the cell's bottom edge, hence y + 1. With cells of 10x20, a baseline of 4, padding of 2 and
    // a scale of 2, cell 5, 3 lies at (50 + 2) / 2 = 26 and (80 - 4 + 2) / 2 = 39.
    const termio::SurfaceSize& size = core().size;
    const surface::ContentScale scale = core().content_scale;
    return {(double(x) * size.cell_width + size.padding_left) / scale.x,
            (double(y + 1) * size.cell_height - core().font_metrics.cell_baseline + size.padding_top) / scale.y};
  }

  int feeds = 0;
};

TEST_F(TextSurface, PlacesARangeAgainstTheViewport) {
  feedNumberedLines();
  std::string viewport;
  // The 24 rows give 23 lines: the cursor's blank row adds no text and no line break, though a
  // span to the bottom-right corner still counts its cells, up to 24 * 80 - 1 = 1919.
  for (int n = 17; n < 40; ++n) viewport += numbered(n) + (n < 39 ? "\n" : "");
  const struct {
    const char* name;
    nimbrel_selection_s range;
    std::string text;
    bool placed;
    std::uint32_t x, y;  // the first visible cell
    // The distance from the first visible cell to the range's last, so a single cell gives 0. A
    // range from the history to row 1, column 6 is counted from cell 0: 80 + 6 = 86.
    std::uint32_t span;
  } cases[] = {
      {"wholly in the history", {exact(NIMBREL_POINT_HISTORY, 0, 0), exact(NIMBREL_POINT_HISTORY, 6, 1), false},
       "line 00\nline 01", false, 0, 0, 0},
      {"entering the viewport", {exact(NIMBREL_POINT_HISTORY, 3, 10), exact(NIMBREL_POINT_VIEWPORT, 6, 1), false},
       "e 10\nline 11\nline 12\nline 13\nline 14\nline 15\nline 16\nline 17\nline 18", true, 0, 0, 80 + 6},
      {"a whole row", {exact(NIMBREL_POINT_VIEWPORT, 0, 0), exact(NIMBREL_POINT_VIEWPORT, 79, 0), false}, "line 17", true,
       0, 0, 79},
      {"the ends reversed", {exact(NIMBREL_POINT_VIEWPORT, 79, 0), exact(NIMBREL_POINT_VIEWPORT, 0, 0), false}, "line 17",
       true, 0, 0, 79},
      {"one cell", {exact(NIMBREL_POINT_VIEWPORT, 5, 3), exact(NIMBREL_POINT_VIEWPORT, 5, 3), false}, "2", true, 5, 3, 0},
      {"x past the last column", {exact(NIMBREL_POINT_VIEWPORT, 2, 0), exact(NIMBREL_POINT_VIEWPORT, 500, 0), false},
       "ne 17", true, 2, 0, 77},
      {"y past the last row", {exact(NIMBREL_POINT_ACTIVE, 0, 22), exact(NIMBREL_POINT_ACTIVE, 3, 900), false},
       "line 39", true, 0, 22, 80 + 3},
      {"the active area's corners",
       {corner(NIMBREL_POINT_ACTIVE, NIMBREL_POINT_COORD_TOP_LEFT),
        corner(NIMBREL_POINT_ACTIVE, NIMBREL_POINT_COORD_BOTTOM_RIGHT), false},
       viewport, true, 0, 0, 24 * 80 - 1},
      {"coord 7 is the bottom-right",
       {corner(NIMBREL_POINT_VIEWPORT, NIMBREL_POINT_COORD_TOP_LEFT), corner(NIMBREL_POINT_VIEWPORT, 7), false}, viewport,
       true, 0, 0, 24 * 80 - 1},
      {"the history's corners",
       {corner(NIMBREL_POINT_HISTORY, NIMBREL_POINT_COORD_TOP_LEFT),
        corner(NIMBREL_POINT_HISTORY, NIMBREL_POINT_COORD_BOTTOM_RIGHT), false},
       [] {
         std::string history;
         for (int n = 0; n < 17; ++n) history += numbered(n) + (n < 16 ? "\n" : "");
         return history;
       }(),
       false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Read> read = readText(c.range);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, c.text);
    // A range that ends above the viewport is still read in full; only its place is missing.
    if (!c.placed) {
      EXPECT_EQ(read->record.top_left_x, -1.0);
      EXPECT_EQ(read->record.top_left_y, -1.0);
      EXPECT_EQ(read->record.cell_offset, 0u);
      EXPECT_EQ(read->record.cell_span, 0u);
      continue;
    }
    const auto [x, y] = pointOf(c.x, c.y);
    EXPECT_DOUBLE_EQ(read->record.top_left_x, x);
    EXPECT_DOUBLE_EQ(read->record.top_left_y, y);
    // Cell 5, 3 has the offset 3 * 80 + 5 = 245.
    EXPECT_EQ(read->record.cell_offset, c.y * 80 + c.x);
    EXPECT_EQ(read->record.cell_span, c.span);
  }
}

TEST_F(TextSurface, ARangeRunningBelowAScrolledBackViewportCountsOnPastItsLastRow) {
  feedNumberedLines();
  {
    const std::lock_guard lock(core().renderer_state_mutex);
    core().terminal.screen().scroll(terminal::scroll::DeltaRow{-10});
  }
  // The viewport shows rows 7 to 30; the range ends on row 39.
  const std::optional<Read> read =
      readText({exact(NIMBREL_POINT_VIEWPORT, 0, 23), exact(NIMBREL_POINT_ACTIVE, 6, 22), false});
  ASSERT_TRUE(read);
  std::string lines;
  for (int n = 30; n < 40; ++n) lines += numbered(n) + (n < 39 ? "\n" : "");
  EXPECT_EQ(read->text, lines);
  EXPECT_EQ(read->record.cell_offset, 23u * 80);
  // From row 30 to row 39 is 9 * 80, and 6 columns more make 726. Added to the offset of 1840 this
  // passes the viewport's last cell, 1919: a range is cut at the viewport's top but not at its
  // bottom.
  EXPECT_EQ(read->record.cell_span, 9u * 80 + 6);
}

TEST_F(TextSurface, AnEmptyHistoryNamesNoCell) {
  // Nothing was fed, so there is no history row for the corner to name, and one end without a cell
  // fails the whole read even though the other is valid.
  const std::optional<Read> read = readText(
      {exact(NIMBREL_POINT_ACTIVE, 0, 0), corner(NIMBREL_POINT_HISTORY, NIMBREL_POINT_COORD_BOTTOM_RIGHT), false});
  EXPECT_FALSE(read);
}

TEST_F(TextSurface, ReadsTheSelectionAsTheRangeItCovers) {
  feedNumberedLines();
  EXPECT_FALSE(readSelection()) << "no selection yet";
  // Sets the selection on the screen itself. It takes the coordinates as viewport cells whatever
  // the range's tags say, so it suits only viewport ranges whose cells exist.
  const auto select = [&](const nimbrel_selection_s& range) {
    const std::lock_guard lock(core().renderer_state_mutex);
    terminal::Screen& screen = core().terminal.screen();
    const Result<void> selected = screen.select(terminal::Selection::untracked(
        *screen.pages.pin({terminal::point::Tag::viewport, std::uint16_t(range.start.x), range.start.y}),
        *screen.pages.pin({terminal::point::Tag::viewport, std::uint16_t(range.end.x), range.end.y}),
        range.rectangle));
    ASSERT_TRUE(selected);
  };
  const nimbrel_selection_s ranges[] = {
      {exact(NIMBREL_POINT_VIEWPORT, 0, 0), exact(NIMBREL_POINT_VIEWPORT, 79, 0), false},
      {exact(NIMBREL_POINT_VIEWPORT, 4, 2), exact(NIMBREL_POINT_VIEWPORT, 4, 2), false},
      {exact(NIMBREL_POINT_VIEWPORT, 6, 5), exact(NIMBREL_POINT_VIEWPORT, 2, 3), true},
  };
  for (const nimbrel_selection_s& range : ranges) {
    select(range);
    const std::optional<Read> selection = readSelection();
    const std::optional<Read> text = readText(range);
    ASSERT_TRUE(selection);
    ASSERT_TRUE(text);
    EXPECT_EQ(selection->text, text->text);
    // Compares the place alone; the pointers are replaced by null because the two reads returned
    // separate texts.
    EXPECT_TRUE(same({selection->record.top_left_x, selection->record.top_left_y, selection->record.cell_offset,
                      selection->record.cell_span, nullptr, 0},
                     {text->record.top_left_x, text->record.top_left_y, text->record.cell_offset,
                      text->record.cell_span, nullptr, 0}));
  }
  EXPECT_EQ(readSelection()->text, "ne 20\nne 21\nne 22") << "the block's columns";
}

TEST_F(TextSurface, ReadsTheInputTypedAtThePromptUpToTheCursor) {
  // ESC c resets the terminal, so no case sees what the one before it left. OSC 133 A and B mark
  // where the prompt and the input after it begin. The literal is split after \x1b because the c
  // would otherwise be read as another hex digit.
  const std::string prompt = "\x1b" "c\x1b]133;A\x07$ \x1b]133;B\x07";
  std::string long_input;
  // Stops at 193 characters, after "word28 ". With the prompt's 2 columns, 2 for the wide
  // character and 1 for the final x, the input ends after 198 columns, in the third row of 80.
  for (int n = 0; long_input.size() < 190; ++n) long_input += "word" + std::to_string(n) + " ";
  long_input += "\xe4\xb8\x96";  // a wide character
  const struct {
    const char* name;
    std::string fed;
    std::optional<std::string> read;
  } cases[] = {
      {"the cursor at the end", prompt + "ls -la", "ls -la"},
      {"the cursor on the space", prompt + "ls -la\x1b[5G", "ls"},
      {"three wrapped rows", prompt + long_input + "x", long_input + "x"},
      {"nothing typed yet", prompt, std::nullopt},
      {"the alternate screen", prompt + "ls -la\x1b[?1049h", std::nullopt},
      {"no prompt", "\x1b" "c$ ls -la", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    feed(c.fed);
    // The cell under the cursor is left out: CSI 5 G puts it on the fifth column, the space after
    // "$ ls", and the read gives "ls". With no input, no marks or the alternate screen the read
    // fails instead of giving an empty text.
    EXPECT_EQ(readCursorLine(), c.read);
  }
  feed(prompt + long_input + "x");
  const std::lock_guard lock(core().renderer_state_mutex);
  EXPECT_EQ(core().terminal.screen().cursor.y, 2) << "the input took three rows";
}

TEST_F(TextSurface, ReadsTheViewportAsVtThatRebuildsIt) {
  feed("\x1b[1;31mbold red\x1b[0m plain \x1b[4;38;5;42munderlined\x1b[0m\r\n\x1b[44m  \x1b[0m\xe4\xb8\x96 wide\r\n"
       "\x1b[7minverse\x1b[0m");
  const ScreenRead read = readScreenVt(false);
  EXPECT_THAT(read.text, ::testing::EndsWith("\x1b[0m"));
  EXPECT_EQ(read.info.cols, 80);
  EXPECT_EQ(read.info.rows, 24);
  EXPECT_EQ(read.info.lines, 24u);
  EXPECT_EQ(read.info.cursor_x, 7u);
  EXPECT_EQ(read.info.cursor_y, 2u);
  EXPECT_TRUE(read.info.cursor_visible);

  // The replay has the same grid, so rows wrap alike and cells can be compared by position.
  terminal::StreamTerminal replay(80, 24);
  replay.feed(read.text);
  const std::lock_guard lock(core().renderer_state_mutex);
  const terminal::Screen& screen = core().terminal.screen();
  // The text carries palette colours as the colours they stood for.
  const auto resolved = [&](terminal::Style::Color& color) {
    if (color.tag == terminal::Style::Color::Tag::palette) {
      color = terminal::Style::Color::fromRgb(core().terminal.colors.palette[color.palette]);
    }
  };
  for (std::uint32_t y = 0; y < 24; ++y) {
    for (std::uint16_t x = 0; x < 80; ++x) {
      // Only the live screen's cell has its colours resolved; the replay already got them as plain
      // RGB from the text.
      terminal::CellContent shown = terminal::shownByVt(screen, x, y);
      resolved(shown.style.fg_color);
      resolved(shown.style.bg_color);
      resolved(shown.style.underline_color);
      ASSERT_EQ(terminal::shownByVt(replay.screen(), x, y), shown) << x << "," << y;
    }
  }
}

TEST_F(TextSurface, CountsTheCursorOfAScrolledBackViewportBelowIt) {
  // No line break follows the last line, so there are 40 rows, and the cursor stays on the last
  // one, in column 7.
  std::string lines = numbered(0);
  for (int n = 1; n < 40; ++n) lines += "\r\n" + numbered(n);
  feed(lines);
  for (const bool visible : {false, true}) {
    SCOPED_TRACE(visible);
    feed(visible ? "\x1b[?25h" : "\x1b[?25l");
    {
      const std::lock_guard lock(core().renderer_state_mutex);
      // Goes back to the bottom first, as the second pass starts from a viewport already scrolled.
      // From there the first row is 40 - 24 = 16, and 10 rows up it is 6, which puts the cursor's
      // row at 39 - 6 = 33.
      core().terminal.screen().scroll(terminal::scroll::Active{});
      core().terminal.screen().scroll(terminal::scroll::DeltaRow{-10});
    }
    const ScreenRead read = readScreenVt(false);
    EXPECT_EQ(read.info.lines, 24u);
    EXPECT_EQ(read.info.cursor_x, 7u);
    EXPECT_EQ(read.info.cursor_y, 33u) << "the last row, 33 below the viewport's first";
    EXPECT_EQ(read.info.cursor_visible, visible);
    EXPECT_EQ(rowsOf(read.text).substr(0, 9), numbered(6) + "\r\n") << "the viewport's first row";
  }
}

TEST_F(TextSurface, ReadsTheWholeScreenFromItsOldestRow) {
  feedNumberedLines();
  const ScreenRead read = readScreenVt(true);
  std::string lines;
  for (int n = 0; n < 40; ++n) lines += numbered(n) + "\r\n";
  // Drops the final line break, since the blank row it leads to isn't written out. That row still
  // counts in the 41 lines, and the cursor is on it, at row 40.
  lines.resize(lines.size() - 2);
  EXPECT_EQ(rowsOf(read.text), lines + "\x1b[0m") << "the blank row of the cursor is trimmed";
  EXPECT_EQ(read.info.lines, 41u);
  EXPECT_EQ(read.info.cursor_x, 0u);
  EXPECT_EQ(read.info.cursor_y, 40u);
}

TEST(SurfaceText, FreeingARecordWithoutTextDoesNothing) {
  // The length is 5 on purpose: the null pointer alone decides that there is nothing to free, and
  // the other fields stay as they were.
  nimbrel_text_s record{.top_left_x = 1, .top_left_y = 2, .cell_offset = 3, .cell_span = 4, .text = nullptr,
                        .text_len = 5};
  const nimbrel_text_s before = record;
  nimbrel_surface_free_text(nullptr, &record);
  EXPECT_TRUE(same(record, before));
}

}  // namespace
}  // namespace nimbrel::embed
