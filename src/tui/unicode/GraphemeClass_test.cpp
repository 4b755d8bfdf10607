/*
 * Checks graphemeClass in two ways that complement each other: a table of chosen code points, each
 * with its expected class and the reason it is there, and a count over the whole code space of
 * those classed as control. A failing row names the code point that went wrong, while the count
 * notices strays that no row mentions. Both go through the terminal's property table, so a change
 * of that table can fail them as well as a change of the mapping.
 */
#include "tui/unicode/GraphemeClass.h"

#include <gtest/gtest.h>

namespace nimbrel::tui::unicode {
namespace {

using enum GraphemeClass;

struct ClassCase {
  char32_t codepoint;
  GraphemeClass expected;
  const char* why;
};

TEST(GraphemeClass, Cases) {
  // Several rows hold an exception in place. U+00AD, U+FFF9 and U+13430 are controls whatever
  // their width, while U+3164, U+FFA0 and U+D800 stay out of the controls even at width 0. U+0600
  // shows that a class from the terminal's table wins, because the control test runs only for code
  // points the table gives as other.
  const ClassCase cases[] = {
      {U'\r', cr, "carriage return"},
      {U'\n', lf, "line feed"},
      {0x0001, control, "C0 control"},
      {0x007F, control, "delete"},
      {0x0085, control, "C1 control"},
      {0x2028, control, "line separator"},
      {0x2029, control, "paragraph separator"},
      {0x200B, control, "zero width space, a format character"},
      {0xFEFF, control, "byte order mark"},
      {0x00AD, control, "soft hyphen: a format character, though drawn"},
      {0xFFF9, control, "interlinear annotation anchor"},
      {0x13430, control, "Egyptian hieroglyph format control"},
      {0xE0001, control, "language tag"},
      {0xE0002, control, "unassigned default ignorable"},
      {0x0600, prepend, "a prepended concatenation mark is no control"},
      {0x200C, zwnj, "zero width non-joiner"},
      {0x200D, zwj, "zero width joiner"},
      {0xE0020, extend, "tag space"},
      {0x1F3FB, extend, "emoji modifier"},
      {0x1F44D, extended_pictographic, "emoji modifier base"},
      {0x00A9, extended_pictographic, "copyright sign"},
      {0x3164, other, "Hangul filler: a default ignorable letter"},
      {0xFFA0, other, "halfwidth Hangul filler"},
      {0xD800, other, "surrogate"},
      {0x0378, other, "unassigned"},
      {U'a', other, "letter"},
      {0x0301, extend, "combining mark"},
      {0x0903, spacing_mark, "spacing mark"},
      {0x094D, linker, "virama"},
      {0x0915, consonant, "Devanagari consonant"},
      {0xAC01, lvt, "Hangul LVT syllable"},
      {0x110000, other, "beyond Unicode"},
  };
  for (const auto& c : cases) {
    // The cast makes the stream print a number, as C++20 deletes the output of a char32_t to a
    // narrow stream.
    EXPECT_EQ(graphemeClass(c.codepoint), c.expected) << std::hex << "U+" << unsigned(c.codepoint) << ": " << c.why;
  }
}

// The number of code points GraphemeBreakProperty.txt lists as Control. The
// set was compared with Unicode 15.0's file code point by code point; what
// 17.0 assigned since gives none.
TEST(GraphemeClass, ControlCount) {
  unsigned controls = 0;
  // Each comparison adds 0 or 1. The range includes the surrogates, which graphemeClass must keep
  // out of the controls for the count to hold.
  for (char32_t c = 0; c <= 0x10FFFF; ++c) controls += graphemeClass(c) == control;
  EXPECT_EQ(controls, 3893u);
}

}  // namespace
}  // namespace nimbrel::tui::unicode
