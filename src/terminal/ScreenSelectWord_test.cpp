/*
 * Checks the word search under a pin and the search for the nearest word between two pins, each
 * with its own table of cases. A fixture feeds the case's text into a new terminal, turns cell
 * coordinates into pins and compares the selection found with the expected first and last cell.
 * The texts use escape sequences to leave empty cells or cells holding only a background, which
 * end a word just as a change between boundary and other characters does.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

struct At {
  std::uint16_t x;
  std::uint32_t y;
};

using Word = std::optional<std::pair<At, At>>;

// Space, tab and a few punctuation characters, the full stop among them.
constexpr std::array<char32_t, 6> boundary{U'\0', U' ', U'\t', U'.', U',', U'|'};
// With no boundary characters every cell with text is of the same kind, so a word ends only at a
// cell without text or at the end of an unwrapped row. "foo.bar baz  qux" is then one word, from
// column 0 to 15.
constexpr std::span<const char32_t> no_boundary{};

// The screen is `cols` columns wide and `rows` rows high.
struct Fixture {
  std::uint16_t cols = 20;
  // The cases name rows up to 3, so fewer rows would leave some of their pins without a cell.
  std::uint16_t rows = 4;
  std::string_view text;
};

class WordFixture {
 public:
  explicit WordFixture(const Fixture& fixture) : terminal_(fixture.cols, fixture.rows) { terminal_.feed(fixture.text); }

  // The cell must exist on the screen, since the pin is dereferenced unchecked.
  Pin at(At cell) { return *screen().pages.pin({point::Tag::screen, cell.x, cell.y}); }
  Screen& screen() { return terminal_.screen(); }

  // A failed ASSERT returns only from this method, so the loops that call it go on to their next
  // case.
  void expectWord(const std::optional<Selection>& found, const Word& expected) {
    ASSERT_EQ(found.has_value(), expected.has_value());
    if (!found) return;
    EXPECT_EQ(found->start(), at(expected->first));
    EXPECT_EQ(found->end(), at(expected->second));
    EXPECT_FALSE(found->rectangle);
    EXPECT_FALSE(found->isTracked());
  }

 private:
  StreamTerminal terminal_;
};

struct WordAtCase {
  const char* name;
  Fixture fixture;
  At pin;
  std::span<const char32_t> boundary;
  // No value is expected where the pin's cell has no text.
  Word word;
};

// With 10 columns, "12345 abcdefghij" puts "abcd" in columns 6 to 9 and wraps "efghij" to columns
// 0 to 5 of row 1, so the word runs from {6, 0} to {5, 1}. A line break at the same place ends it
// at {9, 0}. In the last two cases the wide character does not fit in column 9 and moves to row 1;
// the padding cell it leaves behind must not split the word.
const std::vector<WordAtCase> word_at_cases{
    {"a word between a boundary character and a space", {.text = "foo.bar baz"}, {4, 0}, boundary,
     {{{4, 0}, {6, 0}}}},
    {"a full stop between two words", {.text = "foo.bar baz"}, {3, 0}, boundary, {{{3, 0}, {3, 0}}}},
    {"a space between two words", {.text = "foo.bar baz"}, {7, 0}, boundary, {{{7, 0}, {7, 0}}}},
    {"a word at the start of the row", {.text = "foo.bar baz"}, {1, 0}, boundary, {{{0, 0}, {2, 0}}}},
    {"a word ended by an empty cell", {.text = "foo.bar baz"}, {9, 0}, boundary, {{{8, 0}, {10, 0}}}},
    {"a run of boundary characters", {.text = "ab .. ,cd"}, {3, 0}, boundary, {{{2, 0}, {6, 0}}}},
    {"an empty cell", {.text = "foo.bar baz"}, {14, 0}, boundary, std::nullopt},
    {"a cell holding only a background", {.text = "ab\x1b[44m\x1b[K"}, {5, 0}, boundary, std::nullopt},
    {"without boundary characters, spaces and punctuation inside the word", {.text = "foo.bar baz  qux"}, {3, 0},
     no_boundary, {{{0, 0}, {15, 0}}}},
    {"without boundary characters, a word still ends at an empty cell", {.text = "foo.bar\x1b[3Cqux"}, {3, 0},
     no_boundary, {{{0, 0}, {6, 0}}}},
    {"a word soft-wrapped across two rows, from its first row", {.cols = 10, .text = "12345 abcdefghij"}, {7, 0},
     boundary, {{{6, 0}, {5, 1}}}},
    {"a word soft-wrapped across two rows, from its second row", {.cols = 10, .text = "12345 abcdefghij"},
     {1, 1}, boundary, {{{6, 0}, {5, 1}}}},
    {"a word soft-wrapped over three rows", {.cols = 4, .text = "x abcdefghi y"}, {1, 1}, boundary,
     {{{2, 0}, {2, 2}}}},
    {"the same text hard-broken, on the first row", {.cols = 10, .text = "12345 abcd\r\nefghij"}, {7, 0},
     boundary, {{{6, 0}, {9, 0}}}},
    {"the same text hard-broken, on the second row", {.cols = 10, .text = "12345 abcd\r\nefghij"}, {1, 1},
     boundary, {{{0, 1}, {5, 1}}}},
    {"a word at the last column of an unwrapped row, from that column", {.cols = 10, .text = "12345 abcd\r\nefghij"},
     {9, 0}, boundary, {{{6, 0}, {9, 0}}}},
    {"a word at the first column below an unwrapped row, from that column",
     {.cols = 10, .text = "12345 abcd\r\nefghij"}, {0, 1}, boundary, {{{0, 1}, {5, 1}}}},
    {"wide characters, from a character", {.text = "ab\xE4\xB8\xAD\xE6\x96\x87" "cd"}, {4, 0}, no_boundary,
     {{{0, 0}, {7, 0}}}},
    {"wide characters, from a character's spacer", {.text = "ab\xE4\xB8\xAD\xE6\x96\x87" "cd"}, {3, 0},
     no_boundary, {{{0, 0}, {7, 0}}}},
    {"a wide character ending a row", {.cols = 10, .text = "12345 ab\xE4\xB8\xAD"}, {6, 0}, boundary,
     {{{6, 0}, {9, 0}}}},
    {"a wide character wrapped to the next row, from before it", {.cols = 10, .text = "abcdefghi\xE4\xB8\xAD" " x"},
     {0, 0}, boundary, {{{0, 0}, {1, 1}}}},
    {"a wide character wrapped to the next row, from it", {.cols = 10, .text = "abcdefghi\xE4\xB8\xAD" " x"},
     {0, 1}, boundary, {{{0, 0}, {1, 1}}}},
};

TEST(ScreenWordAt, FindsTheWordUnderAPin) {
  for (const WordAtCase& c : word_at_cases) {
    SCOPED_TRACE(c.name);
    WordFixture fixture(c.fixture);
    fixture.expectWord(fixture.screen().wordAt(fixture.at(c.pin), c.boundary), c.word);
  }
}

struct NearestCase {
  const char* name;
  Fixture fixture;
  At start;
  // The last cell tried, not a limit on the word: a word that begins before it is returned whole.
  // It may lie before the start, and the search then runs backwards.
  At end;
  Word word;
};

// "foo", a move of four columns and "bar" fill columns 0 to 2 and 7 to 9. From column 4 a search
// ending at 15 meets "bar" at column 7, while one ending at 6 stops on an empty cell and finds
// nothing.
const std::vector<NearestCase> nearest_cases{
    {"from an empty cell towards a later one", {.text = "foo\x1b[4Cbar"}, {4, 0}, {15, 0}, {{{7, 0}, {9, 0}}}},
    {"from an empty cell towards an earlier one", {.text = "foo\x1b[4Cbar"}, {5, 0}, {0, 0}, {{{0, 0}, {2, 0}}}},
    {"from a word's cell, that word", {.text = "foo\x1b[4Cbar"}, {8, 0}, {0, 0}, {{{7, 0}, {9, 0}}}},
    {"a word reached only past the end", {.text = "foo\x1b[4Cbar"}, {4, 0}, {6, 0}, std::nullopt},
    {"a word reached only past an earlier end", {.text = "foo\x1b[4Cbar"}, {6, 0}, {4, 0}, std::nullopt},
    {"the start and end on one empty cell", {.text = "foo\x1b[4Cbar"}, {5, 0}, {5, 0}, std::nullopt},
    {"a word on a later row", {.text = "foo\r\n\r\n\x1b[3Cbar"}, {5, 0}, {0, 3}, {{{3, 2}, {5, 2}}}},
    {"a word on an earlier row", {.text = "foo\r\n\r\n\x1b[3Cbar"}, {1, 2}, {1, 0}, {{{0, 0}, {2, 0}}}},
    {"a word on an earlier row beyond the end", {.text = "foo\r\n\r\n\x1b[3Cbar"}, {1, 2}, {9, 0}, std::nullopt},
    {"a word reaching past the end", {.text = "\x1b[4Cfoobar"}, {0, 0}, {5, 0}, {{{4, 0}, {9, 0}}}},
};

TEST(ScreenNearestWordBetween, FindsTheFirstWordTowardsTheEnd) {
  for (const NearestCase& c : nearest_cases) {
    SCOPED_TRACE(c.name);
    WordFixture fixture(c.fixture);
    // Both pins come from the fixture's own screen, as the search walks its pages from one to the
    // other.
    fixture.expectWord(
        fixture.screen().nearestWordBetween(fixture.at(c.start), fixture.at(c.end), boundary), c.word);
  }
}

}  // namespace
}  // namespace nimbrel::terminal
