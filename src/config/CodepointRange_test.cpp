/*
 * Checks that CodepointRange::Iterator reads lists as specified and that format() writes text it
 * can read again. The helper ranges() drains an iterator into a vector, so a case compares either
 * the complete list or the error.
 */
#include "config/CodepointRange.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/TestWriters.h"

namespace nimbrel::config {
namespace {

using input::testing::formatted;

// TRY returns at the first error, dropping the ranges collected so far.
Result<std::vector<CodepointRange>> ranges(std::string_view text) {
  std::vector<CodepointRange> result;
  CodepointRange::Iterator iterator(text);
  while (const std::optional<CodepointRange> range = TRY(iterator.next())) result.push_back(*range);
  return result;
}

TEST(CodepointRange, ReadsAListOfRanges) {
  using List = std::vector<CodepointRange>;
  // Stands for malformed code points, reversed ranges, missing separators and values above 21
  // bits.
  const auto invalid = fail(Error::InvalidValue);
  const struct {
    std::string_view text;
    Result<List> expected;
  } cases[] = {
      {"", List{}},
      {"U+0041", List{{0x41, 0x41}}},
      {"U+e000-U+E0ff", List{{0xE000, 0xE0FF}}},
      {"U+E000 - U+E0FF , U+F000", List{{0xE000, 0xE0FF}, {0xF000, 0xF000}}},
      {"U+0041,\tU+0043", List{{0x41, 0x41}, {0x43, 0x43}}},
      {"U+0041-U+0042,", List{{0x41, 0x42}}},
      {"U+0041-U+0042, ", List{{0x41, 0x42}}},
      {"U+1FFFFF", List{{0x1FFFFF, 0x1FFFFF}}},
      {"U+0041,", invalid},
      {"U+0041, ", invalid},
      {"u+0041", invalid},
      {"U+", invalid},
      {"U+G", invalid},
      {"U+200000", invalid},
      {"U+0042-U+0041", invalid},
      {"U+0041-", invalid},
      {"U+0041-0042", invalid},
      {"U+0041 U+0042", invalid},
      {"U+0041-U+0042 U+0043", invalid},
      {",U+0041", invalid},
  };
  for (const auto& c : cases) EXPECT_EQ(ranges(c.text), c.expected) << c.text;
}

// Short values are padded to four digits, as in U+0041, while longer ones keep their five or six.
// A range whose ends are equal is written as one code point.
TEST(CodepointRange, WritesAtLeastFourUpperCaseDigits) {
  EXPECT_EQ(formatted(CodepointRange{0xE0B0, 0xE0B0}), "U+E0B0");
  EXPECT_EQ(formatted(CodepointRange{0x41, 0x5A}), "U+0041-U+005A");
  EXPECT_EQ(formatted(CodepointRange{0x1F600, 0x1F64F}), "U+1F600-U+1F64F");
  EXPECT_EQ(formatted(CodepointRange{0, 0x1FFFFF}), "U+0000-U+1FFFFF");
}

TEST(CodepointRange, EveryRangeReadsBackFromItsText) {
  // The samples include both limits, 0 and 0x1FFFFF, and a range from 0xFFFF to 0x10000, where the
  // text grows from four digits to five.
  for (const CodepointRange range : {CodepointRange{0, 0}, {0x7, 0x7}, {0x41, 0x42}, {0xFFFF, 0x10000},
                                     {0x10FFFF, 0x10FFFF}, {0, 0x1FFFFF}}) {
    EXPECT_EQ(ranges(formatted(range)), std::vector<CodepointRange>{range}) << formatted(range);
  }
}

}  // namespace
}  // namespace nimbrel::config
