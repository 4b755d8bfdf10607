/*
 * Checks the chain from single escapes to field lists: decoding escapes into a fixed buffer,
 * parsing one escape, decoding a double-quoted string and splitting a text at commas outside
 * quotes. The helpers decoded(), unquoted() and fields() turn results into owned strings, so that
 * a table can expect either a text or an error. The inputs are mostly ordinary C++ literals, in
 * which a doubled backslash is one backslash in the tested text.
 */
#include "base/Escapes.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/FieldList.h"
#include "base/QuotedString.h"
#include "base/TestWriters.h"

namespace nimbrel::config {
namespace {

using namespace std::string_literals;

Result<std::string> decoded(std::string_view text) {
  std::vector<char> buffer(text.size());
  return std::string(TRY(escapes::decodeInto(buffer, text)));
}

// A \x escape names a code point here, so \xff becomes the two UTF-8 bytes C3 BF. The zero byte
// needs the s suffix, because a plain literal would end at it.
TEST(Escapes, DecodeIntoABuffer) {
  const struct {
    std::string_view text;
    Result<std::string> expected;
  } cases[] = {
      {"a\\tb", "a\tb"},
      {"\\\"\\'\\\\\\n\\r", "\"'\\\n\r"},
      {"\\x41\\x4a\\x4A", "AJJ"},
      {"\\xff", "\xc3\xbf"},
      {"\\x00", "\0"s},
      {"\\u{1F600}", "\xf0\x9f\x98\x80"},
      {"\\u{41}\\u{0041}", "AA"},
      {"\\u{10FFFF}", "\xf4\x8f\xbf\xbf"},
      {"plain", "plain"},
      {"", ""},
      {"\\q", fail(Error::InvalidString)},
      {"\\x4", fail(Error::InvalidString)},
      {"\\xg0", fail(Error::InvalidString)},
      {"\\", fail(Error::InvalidString)},
      {"\\u41", fail(Error::InvalidString)},
      {"\\u{}", fail(Error::InvalidString)},
      {"\\u{12", fail(Error::InvalidString)},
      {"\\u{1g}", fail(Error::InvalidString)},
      {"\\u{110000}", fail(Error::InvalidString)},
      {"\\u{D800}", fail(Error::Utf8CannotEncodeSurrogateHalf)},
      {"\\u{dfff}", fail(Error::Utf8CannotEncodeSurrogateHalf)},
  };
  for (const auto& c : cases) EXPECT_EQ(decoded(c.text), c.expected) << c.text;
}

// A text that fills the buffer to its last byte still decodes; the fourth byte is the one that
// fails.
TEST(Escapes, AFullBufferIsOutOfMemory) {
  std::array<char, 3> buffer;
  EXPECT_EQ(escapes::decodeInto(buffer, "abc"), "abc");
  EXPECT_EQ(escapes::decodeInto(buffer, "abcd"), fail(Error::OutOfMemory));
}

// An escape is unfinished when more text could complete it, as with \x4, and illegal when nothing
// that follows could, as with \x4z. The error's position is that of the backslash, even where the
// wrong byte comes later.
TEST(Escapes, TellUnfinishedFromIllegal) {
  const struct {
    std::string_view text;
    bool unfinished;
  } cases[] = {
      {"\\", true},      {"\\x", true},      {"\\x4", true},   {"\\u", true},   {"\\u{", true},
      {"\\u{1F", true},  {"\\xz", false},    {"\\x4z", false}, {"\\u[", false}, {"\\u{}", false},
      {"\\u{z}", false}, {"\\a", false},
  };
  for (const auto& c : cases) {
    std::size_t index = 0;
    const auto value = escapes::parseOne(c.text, index);
    ASSERT_FALSE(value) << c.text;
    EXPECT_EQ(value.error().unfinished, c.unfinished) << c.text;
    EXPECT_EQ(value.error().position, 0u);
  }
  // The escape starts at 2 and takes nine bytes, so the index ends at 11, on the c.
  std::size_t index = 2;
  EXPECT_EQ(escapes::parseOne("ab\\u{1F600}cd", index), U'\U0001F600');
  EXPECT_EQ(index, 11u);
}

Result<std::string> unquoted(std::string_view text) {
  input::testing::StringWriter out;
  const auto result = QuotedString::decode(out, text);
  if (!result) return fail(result.error().error);
  return out.text;
}

// Unlike in the buffer tests, \xff stands for the single raw byte FF, and a surrogate is a plain
// InvalidString. Text after the closing quote is ignored, while a raw newline before it is an
// error.
TEST(QuotedString, DecodesUpToTheClosingQuote) {
  const struct {
    std::string_view text;
    Result<std::string> expected;
  } cases[] = {
      {"\"a\\\"b\"", "a\"b"},
      {"\"Paper Light\"", "Paper Light"},
      {"\"\"", ""},
      {"\"ab\" ignored", "ab"},
      {"\"\\xff\"", "\xff"},
      {"\"\\u{e9}\"", "\xc3\xa9"},
      {"\"a\nb\"", fail(Error::InvalidString)},
      {"\"\\q\"", fail(Error::InvalidString)},
      {"\"\\u{d800}\"", fail(Error::InvalidString)},
      {"\"open", fail(Error::InvalidString)},
      {"\"\\\"", fail(Error::InvalidString)},
  };
  for (const auto& c : cases) EXPECT_EQ(unquoted(c.text), c.expected) << c.text;
}

// The writer has room for a and b, so the failure is reported at the c, which is index 3 counting
// the opening quote.
TEST(QuotedString, ReturnsTheWritersErrorAndWhere) {
  input::testing::ShortWriter out(2);
  const auto result = QuotedString::decode(out, "\"abc\"");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().error, Error::WriteFailed);
  EXPECT_EQ(result.error().position, 3u);
}

// An error leaves through TRY and drops the fields gathered so far, so a case expects the whole
// list or one error.
Result<std::vector<std::string>> fields(std::string_view text) {
  FieldList list(text);
  std::vector<std::string> all;
  while (const auto field = TRY(list.next())) all.emplace_back(*field);
  return all;
}

// A comma written as \x2c does not separate, and the field keeps it undecoded. Where an open quote
// also ends inside an escape, the escape is reported, because the scan meets it first.
TEST(FieldList, SplitsAtCommasOutsideQuotes) {
  using Fields = std::vector<std::string>;
  const struct {
    std::string_view text;
    Result<Fields> expected;
  } cases[] = {
      {R"(light:"x,y",dark:z)", Fields{R"(light:"x,y")", "dark:z"}},
      {"a,,b", Fields{"a", "", "b"}},
      {"a,", Fields{"a"}},
      {",a", Fields{"", "a"}},
      {"", Fields{}},
      {R"(a:"say \"hi, there\"",b)", Fields{R"(a:"say \"hi, there\"")", "b"}},
      {R"(a:\x2c,b)", Fields{R"(a:\x2c)", "b"}},
      {R"(a:"x,y)", fail(Error::UnclosedQuote)},
      {R"(a:\)", fail(Error::UnfinishedEscape)},
      {R"(a:\x4)", fail(Error::UnfinishedEscape)},
      {R"(a:"\u{1)", fail(Error::UnfinishedEscape)},
      {R"(a:\q,b)", fail(Error::IllegalEscape)},
      {R"(a:"\u{}")", fail(Error::IllegalEscape)},
  };
  for (const auto& c : cases) EXPECT_EQ(fields(c.text), c.expected) << c.text;
}

TEST(FieldList, SplitsAFieldAtItsFirstColon) {
  const auto field = splitField(" name \t:  a:b \t");
  ASSERT_TRUE(field);
  EXPECT_EQ(field->name, "name");
  EXPECT_EQ(field->value, "a:b");
  EXPECT_FALSE(splitField("no colon"));
  EXPECT_TRUE(isQuoted("\"\""));
  EXPECT_FALSE(isQuoted("\""));
  EXPECT_FALSE(isQuoted("\"a"));
}

}  // namespace
}  // namespace nimbrel::config
