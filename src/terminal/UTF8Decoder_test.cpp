/*
 * Checks the decoder against a table of expected results and against the C library's decoding.
 * Both comparisons go through decodeAll, which feeds a fresh decoder byte by byte and closes an
 * unfinished sequence. The library comparison covers all two-byte strings and a repeatable set of
 * random ones.
 */
#include "terminal/UTF8Decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "terminal/TestUtf8.h"

namespace nimbrel::terminal {
namespace {

const LibcUtf8& libc() {
  static const LibcUtf8 instance;
  return instance;
}

// What the decoder hands on for `bytes`, plus one U+FFFD for a sequence it
// still waits to finish.
std::u32string decodeAll(std::string_view bytes) {
  UTF8Decoder decoder;
  std::u32string out;
  for (const char byte : bytes) decoder.next(std::uint8_t(byte), [&](char32_t c) { out += c; });
  if (decoder.state != UTF8Decoder::accept) out += UTF8Decoder::replacement;
  return out;
}

// In the surrogate case 0xED accepts only 0x80 to 0x9F next, so 0xA0 breaks it; 0xED, 0xA0 and
// 0x80 then give one replacement each. 0xF0 0x9F 0x98 is a valid start, so the lead byte that
// breaks it costs just one replacement for all three.
TEST(UTF8Decoder, Cases) {
  const struct {
    const char* what;
    std::string bytes;
    std::u32string expected;
  } cases[] = {
      {"ASCII and controls", "a\x1b\x0a", U"a\x1b\x0a"},
      {"every length", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", U"\u00e9\u20ac\U0001F600"},
      {"broken three-byte sequence", "\xe2\x28\xa1", U"\uFFFD(\uFFFD"},
      {"lead then line feed", "\xc3\x0a", U"\uFFFD\x0a"},
      {"lone 0xFF and 0xC0", "\xff\xc0", U"\uFFFD\uFFFD"},
      {"lead then ASCII", "\xc3" "A", U"\uFFFD" "A"},
      {"raw C1 byte", "\x9b", U"\uFFFD"},
      {"surrogate", "\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"overlong", "\xe0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"truncated four-byte then a lead", "\xf0\x9f\x98\xc3\xa9", U"\uFFFD\u00e9"},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeAll(c.bytes), c.expected) << c.what;
}

TEST(UTF8Decoder, CharacterSplitAcrossCallsPrintsOnce) {
  UTF8Decoder decoder;
  std::u32string out;
  const auto emit = [&](char32_t c) { out += c; };
  decoder.next(0xE2, emit);
  decoder.next(0x82, emit);
  EXPECT_TRUE(out.empty());
  decoder.next(0xAC, emit);
  EXPECT_EQ(out, U"\u20ac");
}

TEST(UTF8Decoder, AgreesWithTheCLibraryOnEveryTwoBytes) {
  for (unsigned pair = 0; pair < 0x10000; ++pair) {
    // The high byte comes first: pair 0xC3A9 becomes the bytes 0xC3 0xA9.
    const std::string bytes = {char(pair >> 8), char(pair)};
    ASSERT_EQ(decodeAll(bytes), libc().decode(bytes)) << std::hex << pair;
  }
}

TEST(UTF8Decoder, AgreesWithTheCLibraryOnRandomInput) {
  // The fixed seed makes a failing run repeatable.
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    const std::string bytes = randomAlmostUtf8(random, 12, true);
    ASSERT_EQ(decodeAll(bytes), libc().decode(bytes)) << ::testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace nimbrel::terminal
