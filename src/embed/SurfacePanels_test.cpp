/*
 * Checks where a surface's panels go through the C entry points, on a surface whose size, scale,
 * pointer and text are set by hand. The input method cases write the core's size and scale, move
 * the cursor by escape sequence, set the pre-edit and then read the rectangle. The Quick Look
 * cases feed text, put the pointer at a pixel and read the word back. Text that was found is
 * released through nimbrel_surface_free_text after the checks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include <cstring>
#include <ostream>
#include <string>

#include "embed/TestSurface.h"

namespace nimbrel::embed {
namespace {

using testing::BareHandle;

// Compared exactly, without a tolerance: the expected values are whole numbers or halves, which a
// double holds without rounding.
struct Rectangle {
  double x, y, width, height;
  friend bool operator==(const Rectangle&, const Rectangle&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Rectangle& r) {
    return out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
  }
};

TEST(ImePoint, MarksTheCursorsCellAndTheRoomThePreeditTakes) {
  // Cells of 10 by 20 pixels on a grid of 20 columns and 5 rows.
  const RendererSize grid{.screen_width = 200, .screen_height = 100, .cell_width = 10, .cell_height = 20};
  // Ten pixels of side padding leave the 210-pixel screen a grid of 200. The top left cell then
  // gives x = 4 + 5 = 9 and y = 8 + 20 = 28.
  RendererSize padded = grid;
  padded.screen_width = 210;
  padded.padding_left = 4;
  padded.padding_right = 6;
  padded.padding_top = 8;
  // For the cursor in column 19 the room is 150 - 10 * 20 = -50, which must come out as a width of
  // 0.
  RendererSize narrow = grid;
  narrow.screen_width = 150;
  const struct {
    const char* name;
    RendererSize size;
    float scale;
    std::string cursor;  // fed to move it
    std::string preedit;
    Rectangle expected;
  } cases[] = {
      {"top left", grid, 1, "", "", {5, 20, 0, 20}},
      {"top left at scale 2", grid, 2, "", "", {2.5, 10, 0, 10}},
      {"padded", padded, 1, "", "", {9, 28, 0, 20}},
      {"two narrow cells", grid, 1, "\x1b[3;4H", "ab", {35, 60, 20, 20}},
      {"two narrow cells at scale 2", grid, 2, "\x1b[3;4H", "ab", {17.5, 30, 10, 10}},
      // Eight cells of four ideographs, four cells of room after the cursor's.
      {"held to the row's end", grid, 1, "\x1b[1;16H", "\u65E5\u672C\u8A9E\u6587", {155, 20, 40, 20}},
      {"no room in the last column", grid, 1, "\x1b[1;20H", "a", {195, 20, 0, 20}},
      // While a resize is on its way the size may hold fewer columns than the grid.
      {"a size narrower than the grid", narrow, 1, "\x1b[1;20H", "a", {195, 20, 0, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BareHandle h;
    h.core().size = c.size;
    h.core().content_scale = {c.scale, c.scale};
    // The sequence counts rows and columns from one: "3;4H" is row 2, column 3, so x = 3 * 10 + 5
    // = 35 and y = 2 * 20 + 20 = 60.
    h.bare.feed(c.cursor);
    if (!c.preedit.empty()) {
      ASSERT_TRUE(h.core().preeditCallback(c.preedit));
    }
    // No case expects a negative number, so an output the call left unwritten shows up as a
    // mismatch.
    Rectangle got{-1, -1, -1, -1};
    nimbrel_surface_ime_point(h.surface(), &got.x, &got.y, &got.width, &got.height);
    EXPECT_EQ(got, c.expected);
  }
}

// The offset counts cells from the top left of the 20-column grid: the pointer at (75, 30) is in
// column 7 of row 1, and "world" starts in column 6, so 20 + 6 = 26.
TEST(QuickLookWord, ReadsTheWordUnderThePointer) {
  BareHandle h;
  h.core().size = {.screen_width = 200, .screen_height = 100, .cell_width = 10, .cell_height = 20};
  h.bare.feed("first line\r\nhello world:path");
  const struct {
    double x, y;
    const char* word;  // none when null
    std::uint32_t cell_offset;
  } cases[] = {
      {5, 25, "hello", 20},
      {75, 30, "world", 26},
      {135, 39, "path", 32},
      {155, 5, nullptr, 0},   // past the end of the first line
      {150, 85, nullptr, 0},  // an empty row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    h.core().mouse.position = {.x = c.x, .y = c.y};
    nimbrel_text_s text{};
    const bool found = nimbrel_surface_quicklook_word(h.surface(), &text);
    ASSERT_EQ(found, c.word != nullptr);
    // Without a word the call returns before it fills the text, so there is nothing to free.
    if (!found) continue;
    EXPECT_EQ(std::string(text.text, text.text_len), c.word);
    EXPECT_EQ(text.cell_offset, c.cell_offset);
    EXPECT_EQ(text.cell_span, std::strlen(c.word) - 1) << "from its first cell to its last";
    nimbrel_surface_free_text(h.surface(), &text);
  }
}

// Pixel 55 lies in column 5, the "w" of "two"; the configured "-" in column 3 bounds the word on
// its left.
TEST(QuickLookWord, SelectionWordCharsEndTheWord) {
  BareHandle h({"--selection-word-chars=-"});
  h.core().size = {.screen_width = 200, .screen_height = 100, .cell_width = 10, .cell_height = 20};
  h.bare.feed("one-two");
  h.core().mouse.position = {.x = 55, .y = 5};
  nimbrel_text_s text{};
  ASSERT_TRUE(nimbrel_surface_quicklook_word(h.surface(), &text));
  EXPECT_EQ(std::string(text.text, text.text_len), "two");
  nimbrel_surface_free_text(h.surface(), &text);
}

TEST(QuickLookFont, ThereIsNoPlatformFontToHandOut) {
  BareHandle h;
  EXPECT_EQ(nimbrel_surface_quicklook_font(h.surface()), nullptr);
}

}  // namespace
}  // namespace nimbrel::embed
