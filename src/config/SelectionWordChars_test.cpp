/*
 * Checks reading, writing and the round trip between them, the last with code points taken from
 * the whole Unicode range. Expected lists begin with the U+0000 that parse puts first.
 */
#include "config/SelectionWordChars.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/TestWriters.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

using input::testing::formatted;
using Codepoints = std::vector<char32_t>;

// Copies the code points out, because the list's storage belongs to the arena, which ends with
// this call.
Result<Codepoints> codepoints(std::optional<std::string_view> text) {
  Arena arena;
  const SelectionWordChars chars = TRY(SelectionWordChars::parse(text, arena));
  return Codepoints(chars.codepoints.begin(), chars.codepoints.end());
}

TEST(SelectionWordChars, ReadsCharactersAndEscapes) {
  const auto invalid = fail(Error::InvalidValue);
  const struct {
    std::optional<std::string_view> text;
    Result<Codepoints> expected;
  } cases[] = {
      {"ab", Codepoints{0, 'a', 'b'}},
      {"", Codepoints{0}},
      {"\\t\\x41", Codepoints{0, '\t', 'A'}},
      {" \t'\"", Codepoints{0, ' ', '\t', '\'', '"'}},
      {"\u2502\u2502", Codepoints{0, 0x2502, 0x2502}},
      {"\\u{1F600}\\\\", Codepoints{0, 0x1F600, '\\'}},
      {"\\u{D800}", Codepoints{0, 0xD800}},
      {"\\q", invalid},
      {"a\\", invalid},
      {"\xc3", invalid},
      {"\xc0\x80", invalid},
      {"\xed\xa0\x80", invalid},
      {std::nullopt, fail(Error::ValueRequired)},
  };
  for (const auto& c : cases) EXPECT_EQ(codepoints(c.text), c.expected) << c.text.value_or("(none)");
}

TEST(SelectionWordChars, WritesWhatWouldNotReadBackAsAnEscape) {
  Arena arena;
  // Single backslashes put real characters into the text, doubled ones put in escapes for parse to
  // read. Only the plain space and tab come back in another form, as "\x20" and "\t".
  const std::string_view text = " \t'\"\u2502`|:;,()[]{}<>$\\\\\\n\\r\\x1b\\x7f\\u{dfff}";
  const SelectionWordChars chars = *SelectionWordChars::parse(text, arena);
  const std::string written = formatted(chars);
  EXPECT_EQ(written, "\\x20\\t'\"\u2502`|:;,()[]{}<>$\\\\\\n\\r\\x1b\\x7f\\u{dfff}");
  EXPECT_EQ(SelectionWordChars::parse(written, arena), chars);
}

TEST(SelectionWordChars, EveryCodePointReadsBack) {
  Arena arena;
  SelectionWordChars chars = *SelectionWordChars::parse("", arena);
  // Takes every code point up to 0x3000, then every 97th, a step small enough to land among the
  // 2048 surrogates. The list gets a second U+0000 from this loop, which, unlike the leading one,
  // is written, as "\x00".
  for (char32_t c = 0; c <= 0x10FFFF; c += c < 0x3000 ? 1 : 0x61) ASSERT_TRUE(chars.codepoints.append(arena, c));
  EXPECT_EQ(SelectionWordChars::parse(formatted(chars), arena), chars);
}

TEST(SelectionWordChars, OutOfMemoryIsReturned) {
  testing::FailingAllocator upstream(1);
  Arena arena(upstream);
  EXPECT_EQ(SelectionWordChars::parse("ab", arena), fail(Error::OutOfMemory));
}

}  // namespace
}  // namespace nimbrel::config
