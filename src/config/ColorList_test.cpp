/*
 * Checks how a list of colours is read, replaced, limited and written back. Most tests compare the
 * written form of the list rather than its array, so they depend on the formatter as well as the
 * parser. Every arena is declared before the lists that use it, so it outlives them.
 */
#include "config/ColorList.h"

#include <gtest/gtest.h>

#include <string>

#include "base/TestWriters.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

using input::testing::formatted;

// Builds a text of that many equal colours with no comma at either end: a count of 2 gives
// "#000001,#000001".
std::string colors(unsigned count) {
  std::string text;
  for (unsigned i = 0; i < count; ++i) text += i == 0 ? "#000001" : ",#000001";
  return text;
}

TEST(ColorList, EachValueReplacesTheList) {
  const struct {
    std::optional<std::string_view> text;
    Result<void> result;
    // What the list holds after the call, for failures too: "red,nocolor,blue" keeps the red read
    // before the bad item.
    std::string_view written;
  } cases[] = {
      {",#ff0000,,blue,", {}, "#ff0000,#0000ff"},
      {" red , #abc", {}, "#ff0000,#aabbcc"},
      {"#123456", {}, "#123456"},
      {",,,", fail(Error::InvalidValue), ""},
      {"red,nocolor,blue", fail(Error::InvalidValue), "#ff0000"},
      {"red,#12345g", fail(Error::InvalidCharacter), "#ff0000"},
      {"red, ,blue", fail(Error::InvalidValue), "#ff0000"},
      {"", fail(Error::ValueRequired), "#010203"},
      {std::nullopt, fail(Error::ValueRequired), "#010203"},
  };
  for (const auto& c : cases) {
    Arena arena;
    ColorList list;
    // Starting from a known colour tells the two kinds of failure apart. If "#010203" is still
    // written afterwards, the list was not touched; if it is gone, the list was cleared before the
    // failure.
    ASSERT_TRUE(list.parse(arena, "#010203"));
    EXPECT_EQ(list.parse(arena, c.text), c.result) << c.text.value_or("(none)");
    EXPECT_EQ(formatted(list), c.written) << c.text.value_or("(none)");
  }
}

TEST(ColorList, HoldsAtMostSixtyFourColours) {
  Arena arena;
  ColorList list;
  ASSERT_TRUE(list.parse(arena, colors(64)));
  EXPECT_EQ(list.colors.size(), 64u);
  // The list is full from the call above, yet the new value is counted from zero, so the error
  // comes from its own 65th colour.
  EXPECT_EQ(list.parse(arena, colors(65)), fail(Error::InvalidValue));
}

TEST(ColorList, EveryListReadsBackFromItsText) {
  Arena arena;
  // The written text need not equal the input: ",tan,," comes back as one colour in hex digits.
  // Hence the lists are compared, not the texts.
  for (const std::string_view text : {"black", "#010203,white,#fedcba", ",tan,,"}) {
    ColorList list, reread;
    ASSERT_TRUE(list.parse(arena, text));
    ASSERT_TRUE(reread.parse(arena, formatted(list))) << formatted(list);
    EXPECT_EQ(reread, list);
  }
  // A full list must also survive the round trip, as its written text holds exactly 64 items and
  // so stays within the limit.
  ColorList full, reread;
  ASSERT_TRUE(full.parse(arena, colors(64)));
  ASSERT_TRUE(reread.parse(arena, formatted(full)));
  EXPECT_EQ(reread, full);
}

TEST(ColorList, OutOfMemoryIsReturned) {
  testing::FailingAllocator upstream(1);
  Arena arena(upstream);
  ColorList list;
  // The colour reader gets no arena, so this error can only come from appending the colour that
  // was read.
  EXPECT_EQ(list.parse(arena, "red"), fail(Error::OutOfMemory));
}

}  // namespace
}  // namespace nimbrel::config
