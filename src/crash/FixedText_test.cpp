/*
 * Holds the hand-written formatting to independent judges: the standard library and fmt for
 * numbers, a JSON parser for strings, and a four-byte buffer for cutting off. A new FixedText
 * starts at size zero over the same array, so a buffer can be reused without clearing it.
 */
#include "crash/FixedText.h"

#include <gtest/gtest.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace nimbrel::crash {
namespace {

TEST(FixedText, WritesNumbersAsThePrintfFamilyDoes) {
  const std::uint64_t unsigned_values[] = {0, 7, 10, 4294967295u, std::numeric_limits<std::uint64_t>::max()};
  // The smallest value has no positive counterpart in 64 bits, so plain negation before formatting
  // would overflow.
  const std::int64_t signed_values[] = {0, -1, 42, std::numeric_limits<std::int64_t>::min(),
                                        std::numeric_limits<std::int64_t>::max()};
  std::array<char, 64> buffer;
  for (const std::uint64_t value : unsigned_values) {
    FixedText decimal(buffer);
    EXPECT_EQ(decimal.decimal(value).view(), std::to_string(value));
    FixedText hex(buffer);
    EXPECT_EQ(hex.hex(value).view(), fmt::format("{:#x}", value));
  }
  for (const std::int64_t value : signed_values) {
    FixedText text(buffer);
    EXPECT_EQ(text.signedDecimal(value).view(), std::to_string(value));
  }
}

TEST(FixedText, WritesJsonStringsAParserReadsBack) {
  // The length 17 keeps the bytes behind the embedded zero, where a plain literal would end.
  const std::string texts[] = {"", "plain", "quote \" and backslash \\", std::string("nul \0 tab \t line\n", 17),
                               "/usr/lib/x86_64-linux-gnu/libc.so.6", "\x1f\x7f caf\xc3\xa9"};
  for (const std::string& text : texts) {
    std::array<char, 256> buffer;
    FixedText json(buffer);
    json.jsonString(text);
    const nlohmann::json parsed = nlohmann::json::parse(json.view(), nullptr, false);
    ASSERT_TRUE(parsed.is_string()) << json.view();
    EXPECT_EQ(parsed.get<std::string>(), text);
  }
}

TEST(FixedText, CutsOffWhatDoesNotFitAndSaysSo) {
  std::array<char, 4> buffer;
  FixedText text(buffer);
  text.append("abc");
  EXPECT_FALSE(text.cutOff());
  EXPECT_EQ(text.room(), 1u);
  // One byte is left, so only the 1 of 12345 is kept.
  text.decimal(12345);
  EXPECT_EQ(text.view(), "abc1");
  EXPECT_TRUE(text.cutOff());
}

}  // namespace
}  // namespace nimbrel::crash
