/*
 * Feeds text to a 10 by 6 terminal and checks what Screen::selectionString makes of selections on
 * it. Pins from the map are read back as cells, whose text has to equal the bytes they stand for.
 * The other tests compare whole strings and make one allocation after another fail until the call
 * gets through.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/Utf8.h"
#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;

// The point counts from 0 in the active area and has to lie on the screen, as the result is
// dereferenced unchecked.
Pin at(const Screen& screen, std::uint16_t x, std::uint32_t y) {
  return *screen.pages.pin({point::Tag::active, x, y});
}

// What a cell shows as text: its code points, a space when it has none.
std::string shownText(const Pin& pin) {
  const CellContent cell = readCell(pin.node->page, pin.y, pin.x);
  if (cell.text.empty()) return " ";
  std::string text;
  for (const char32_t c : cell.text) text += unicode::encodeUtf8(c).view();
  return text;
}

struct Range {
  std::uint16_t sx;
  std::uint32_t sy;
  std::uint16_t ex;
  std::uint32_t ey;
  bool rectangle;
};

// On a screen of 10 columns and 6 rows.
const struct {
  const char* name;
  // Nine digits leave one free column, so the two-column character after them wraps early. That
  // literal is cut in two because the "a" of "after" is a hex digit and would be read as part of
  // the escape.
  std::string_view input;
} corpus[] = {
    {"plain text with gaps", "ab   cd\r\nef\r\n\r\n  g"},
    {"wide characters", "\xE4\xB8\xAD\xE6\x96\x87x\r\n12345678\xE5\xAD\x97!"},
    {"a wide character wrapped early", "123456789\xE4\xB8\xAD" "after"},
    {"graphemes", "e\xCC\x81 \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9!"},
    {"soft wraps", "abcdefghijklmnopqrstuvwxyz0123"},
    {"styles and backgrounds", "\x1b[1mbold\x1b[0m \x1b[44mblue\x1b[K\x1b[0m\r\nnext"},
};

// Both ends are included: 9,5 is the last cell. The last range runs backwards, from column 7 to
// column 1 of row 1.
const Range ranges[] = {
    {0, 0, 9, 5, false},
    {3, 0, 4, 2, false},
    {2, 0, 5, 3, true},
    {7, 1, 1, 1, false},
};

// One pin per byte, and the bytes of each character name the cell that shows it.
TEST(ScreenSelectionString, MapsEveryByteToTheCellItShows) {
  for (const auto& input : corpus) {
    for (const Range& range : ranges) {
      for (const bool trim : {false, true}) {
        SCOPED_TRACE(fmt::format("{}, from {},{} to {},{}{}{}", input.name, range.sx, range.sy, range.ex, range.ey,
                                 range.rectangle ? " as a rectangle" : "", trim ? " trimmed" : ""));
        StreamTerminal terminal(10, 6);
        terminal.feed(input.input);
        const Screen& screen = terminal.screen();
        const Selection selection =
            Selection::untracked(at(screen, range.sx, range.sy), at(screen, range.ex, range.ey), range.rectangle);
        CountingAllocator allocator;
        std::optional<SelectionStringMap> map;
        // The text is copied here because the result that owns it dies with this statement.
        const std::string text(
            screen.selectionString(allocator, {.selection = selection, .map = &map, .trim = trim})->view());
        ASSERT_TRUE(map);
        EXPECT_EQ(map->text(), text);
        EXPECT_EQ(map->c_str()[text.size()], '\0');
        ASSERT_EQ(map->pins().size(), text.size());
        for (std::size_t i = 0; i < text.size();) {
          // A newline stands for the end of a row and is shown by no cell, so its pin is not
          // compared.
          if (text[i] == '\n') {
            ++i;
            continue;
          }
          const Pin pin = map->pins()[i];
          const std::string shown = shownText(pin);
          ASSERT_EQ(text.substr(i, shown.size()), shown) << "byte " << i;
          // A character of three bytes has to give the same pin three times, and i then moves on
          // by 3.
          for (std::size_t j = i; j < i + shown.size(); ++j) EXPECT_EQ(map->pins()[j], pin) << "byte " << j;
          i += shown.size();
        }
      }
    }
  }
}

TEST(ScreenSelectionString, JoinsWrappedRowsAndTrimsOnlyWhenAsked) {
  StreamTerminal terminal(10, 6);
  // The 13 letters fill row 0 and wrap onto row 1 and are joined without a newline. The empty rows
  // below "cd" add nothing, even untrimmed.
  terminal.feed("abcdefghijklm\r\nab   \r\ncd");
  const Screen& screen = terminal.screen();
  const Selection all = Selection::untracked(at(screen, 0, 0), at(screen, 9, 5), false);
  EXPECT_EQ(screen.selectionString(heapAllocator(), {.selection = all})->view(), "abcdefghijklm\nab   \ncd");
  EXPECT_EQ(screen.selectionString(heapAllocator(), {.selection = all, .trim = true})->view(),
            "abcdefghijklm\nab\ncd");
}

// Any allocation failing gives OutOfMemory and leaves nothing allocated.
TEST(ScreenSelectionString, FreesEverythingWhenMemoryRunsOut) {
  StreamTerminal terminal(10, 6);
  terminal.feed("some text\r\nover \xE4\xB8\xAD rows\r\nand more");
  const Screen& screen = terminal.screen();
  const Selection all = Selection::untracked(at(screen, 0, 0), at(screen, 9, 5), false);
  // The loop ends at the first fail_at beyond the number of allocations the call makes.
  for (std::size_t fail_at = 1;; ++fail_at) {
    FailingAllocator allocator(fail_at);
    {
      std::optional<SelectionStringMap> map;
      const Result<AllocatedText> text = screen.selectionString(allocator, {.selection = all, .map = &map});
      if (!allocator.failed()) {
        ASSERT_TRUE(text);
        EXPECT_EQ(map->text(), "some text\nover \xE4\xB8\xAD rows\nand more");
        break;
      }
      EXPECT_EQ(text.error(), Error::OutOfMemory) << fail_at;
      // The map is only filled once its copy is complete, so a failure at any step leaves it
      // empty.
      EXPECT_FALSE(map) << fail_at;
    }
    EXPECT_EQ(allocator.live_bytes, 0u) << fail_at;
  }
}

}  // namespace
}  // namespace nimbrel::terminal
