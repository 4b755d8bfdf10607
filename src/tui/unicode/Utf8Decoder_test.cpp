/*
 * Tests the decoder on short cases, each showing one rule, and on a fixture of byte strings with
 * the code points another decoder gave for them. Both go through decodeAll, which collects code
 * points until the decoder reports the end and checks that no byte is left over. What matters most
 * is how many replacement characters ill-formed input gives, since that decides where decoding
 * resumes.
 */
#include "tui/unicode/Utf8Decoder.h"

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace nimbrel::tui::unicode {
namespace {

std::u32string decodeAll(std::string_view bytes) {
  Utf8Decoder decoder(bytes);
  std::u32string out;
  while (const auto codepoint = decoder.next()) out.push_back(*codepoint);
  // Ill-formed bytes have to be used up too, each covered by some U+FFFD.
  EXPECT_EQ(decoder.position(), bytes.size());
  return out;
}

struct DecodeCase {
  std::string_view bytes;
  std::u32string codepoints;
  const char* why;
};

TEST(Utf8Decoder, Cases) {
  // In ED A0 80, the A0 cannot follow ED, so ED alone gives the first U+FFFD and A0 is read again.
  // Neither A0 nor 80 can start a sequence, so each is consumed by itself, which makes three. In
  // E2 82 C3 A9 the first two bytes are a valid beginning and share one U+FFFD.
  const DecodeCase cases[] = {
      {"", U"", "empty text"},
      {"A", U"A", "ASCII"},
      {"\xF0\x9F\x98\x80", U"\U0001F600", "four bytes"},
      {"\xEF\xBF\xBD", U"\uFFFD", "an encoded replacement character is a character"},
      {"\xC3\x41", U"\uFFFD" U"A", "the byte that breaks a sequence starts the next one"},
      {"\xE2\x82\xC3\xA9", U"\uFFFD\u00E9", "a lead byte breaks a sequence and starts its own"},
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", "an encoded surrogate: one per maximal subpart"},
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", "above U+10FFFF"},
      {"\xC0\xAF", U"\uFFFD\uFFFD", "overlong"},
      {"\xF0\x9F\x98", U"\uFFFD", "the text ends inside a sequence"},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeAll(c.bytes), c.codepoints) << c.why;
}

std::vector<std::uint32_t> hexNumbers(const std::string& text) {
  std::vector<std::uint32_t> numbers;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    std::uint32_t value = 0;
    // The words must be bare hex digits such as C3: from_chars accepts no 0x prefix and would stop
    // at the x with the value 0.
    std::from_chars(word.data(), word.data() + word.size(), value, 16);
    numbers.push_back(value);
  }
  return numbers;
}

// Python's decoder, errors="replace", on boundary and random byte strings.
TEST(Utf8Decoder, AgreesWithPython) {
  std::ifstream file(NIMBREL_FIXTURES_DIR "/tui/utf8-decode.txt");
  std::string line;
  std::size_t cases = 0;
  while (std::getline(file, line)) {
    if (line.starts_with('#')) continue;
    const std::size_t separator = line.find(';');
    // A line holds the bytes, a semicolon and the expected code points. Either side may be empty
    // and then gives no numbers.
    ASSERT_NE(separator, std::string::npos) << line;
    std::string bytes;
    for (const std::uint32_t byte : hexNumbers(line.substr(0, separator))) bytes.push_back(char(byte));
    std::u32string expected;
    for (const std::uint32_t codepoint : hexNumbers(line.substr(separator + 1))) {
      expected.push_back(char32_t(codepoint));
    }
    EXPECT_EQ(decodeAll(bytes), expected) << line;
    ++cases;
  }
  // Without this a missing fixture would pass, as the loop would never run and the count would
  // stay 0.
  EXPECT_GT(cases, 2000u);
}

}  // namespace
}  // namespace nimbrel::tui::unicode
