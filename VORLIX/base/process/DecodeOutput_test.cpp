#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/process/ProcessRunner.h"

namespace vorlix::ProcessRunner {
namespace {

TEST(DecodeOutput, ACharacterCutAtTheEndIsDroppedAndOtherBadBytesReplaced) {
  struct Case {
    std::string bytes;
    std::string text;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"plain é", "plain é", "valid text as it is"},
      {"ab\xC3", "ab", "the first byte of two"},
      {"ab\xE2\x82", "ab", "two bytes of three"},
      {"ab\xF0\x9F\x98", "ab", "three bytes of four"},
      {"\xE2\x82", "", "nothing but a cut character"},
      {"\x80\x80", "", "one to three continuation bytes alone"},
      {"a\x80", "a\xEF\xBF\xBD", "a stray continuation byte is no cut character"},
      {"a\xFF" "b\xC3", "a\xEF\xBF\xBD" "b", "bad bytes inside are replaced, the cut end dropped"},
      {"a\xC3\xA9\xA9", "a\xC3\xA9\xEF\xBF\xBD", "a complete character then a stray byte"},
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "a surrogate: three bad bytes, no lead to cut"},
      {"\x80\x80\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "four continuation bytes"},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeOutput(c.bytes), c.text) << c.why;
}

TEST(OutputCollector, KeepsTheFirstBytesUpToItsCap) {
  OutputCollector collector(5);
  collector.append("abc");
  collector.append("defg");
  collector.append("h");
  EXPECT_EQ(collector.bytes(), "abcde");
  OutputCollector none(0);
  none.append("abc");
  EXPECT_EQ(none.bytes(), "");
}

}  // namespace
}  // namespace vorlix::ProcessRunner
