/*
 * Runs one table of words through the parser and compares whole Results, so values and errors
 * share a check.
 */
#include "base/BooleanWords.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

TEST(BooleanWords, ReadsExactlyTheEightWords) {
  // The last word is given its length of two, because a view of the bare literal would stop at the
  // NUL and read as "t".
  const struct {
    std::string_view word;
    Result<bool> expected;
  } cases[] = {
      {"1", true},   {"t", true},   {"T", true},   {"true", true},
      {"0", false},  {"f", false},  {"F", false},  {"false", false},
      {"True", fail(Error::InvalidValue)},   {"TRUE", fail(Error::InvalidValue)},
      {"yes", fail(Error::InvalidValue)},    {"", fail(Error::InvalidValue)},
      {" true", fail(Error::InvalidValue)},  {"true ", fail(Error::InvalidValue)},
      {"01", fail(Error::InvalidValue)},     {std::string_view("t\0", 2), fail(Error::InvalidValue)},
  };
  for (const auto& c : cases) EXPECT_EQ(parseBooleanWord(c.word), c.expected) << '"' << c.word << '"';
}

}  // namespace
}  // namespace nimbrel
