/*
 * Checks the scrollback cut at the edge of its byte limit and the title cleaning through a table
 * of answers. The texts are sized from scrollbackTailBytes, so they stay at the edge if the limit
 * changes.
 */
#include "terminal/windows/TabNamingText.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlix {
namespace {

// U+FFFD in UTF-8, which decoding puts in place of a broken character.
const std::string replacement = "\xEF\xBF\xBD";

TEST(ScrollbackTail, SendsAWholeTextOfTheLimitTrimmed) {
  // "first line\n" is 11 bytes, so the text comes to exactly the limit and keeps its first line.
  const std::string text = "first line\n" + std::string(scrollbackTailBytes - 11, 'x');
  ASSERT_EQ(text.size(), scrollbackTailBytes);
  EXPECT_EQ(scrollbackTail(text), text);
  EXPECT_EQ(scrollbackTail(" \n ok \u2028\t"), "ok");
}

TEST(ScrollbackTail, OneByteMoreLosesTheFirstLine) {
  // At 6001 bytes the cut takes only the "f", yet the rest of that line goes too.
  const std::string text = "first line\n" + std::string(scrollbackTailBytes - 10, 'x');
  ASSERT_EQ(text.size(), scrollbackTailBytes + 1);
  EXPECT_EQ(scrollbackTail(text), std::string(scrollbackTailBytes - 10, 'x'));
}

TEST(ScrollbackTail, KeepsATailWithoutLineBreakWhole) {
  EXPECT_EQ(scrollbackTail(std::string(7000, 'y')), std::string(scrollbackTailBytes, 'y'));
}

TEST(ScrollbackTail, ACharacterCutAtTheStartGoesWithTheFirstLine) {
  // "é" is two bytes; the tail starts at its second.
  const std::string cut = "\xC3\xA9line one\nrest";
  // One byte over the limit, so the cut falls between the two bytes of "é".
  const std::string text = cut + std::string(scrollbackTailBytes + 1 - cut.size(), 'r');
  const std::string tail = scrollbackTail(text);
  EXPECT_EQ(tail.find(replacement), std::string::npos);
  EXPECT_EQ(tail.substr(0, 4), "rest");
  // Without a line break the repaired character is all that is left of it.
  const std::string unbroken = "\xC3\xA9" + std::string(scrollbackTailBytes - 1, 'z');
  // The replacement takes three bytes where one stray byte was, so the result is 6002 bytes: the
  // limit applies before the repair.
  EXPECT_EQ(scrollbackTail(unbroken), replacement + std::string(scrollbackTailBytes - 1, 'z'));
}

TEST(CleanTabTitle, MakesATitleOfTheAnswer) {
  const std::string forty = "abcdefghij" "abcdefghij" "abcdefghij" "abcdefghij";
  const struct {
    std::string answer;
    std::string title;
  } cases[] = {
      {"\u201CBuild server\u201D", "Build server"},
      {"'\"Fix tests\"'", "Fix tests"},
      {"  `deploy' \n", "deploy"},
      {"\"", "\""},
      {"Deploy app\nand more\nlines", "Deploy app"},
      {forty, forty.substr(0, 30)},
      {std::string(29, 'a') + " " + std::string(10, 'b'), std::string(29, 'a')},
      {"Caf\u00E9 \u2014 r\u00E9sum\u00E9", "Caf\u00E9 \u2014 r\u00E9sum\u00E9"},
      {"\"\"", ""},
      {"\u201C \u201D", ""},
      {" \t \n ", ""},
      {"\x01\x02\x7F", ""},
  };
  for (const auto& [answer, title] : cases) EXPECT_EQ(cleanTabTitle(answer), title) << answer;
}

TEST(StripInvisibleScalars, DropsControlPrivateAndUnassignedScalarsKeepingSpaces) {
  // The literal is split after \x07 because a following "b" would be read as another hex digit.
  // U+0378 is unassigned, and the tab goes as a control character.
  EXPECT_EQ(stripInvisibleScalars("a\x07" "b\uE000c \u0378d\t"), "abc d");
}

}  // namespace
}  // namespace vorlix
