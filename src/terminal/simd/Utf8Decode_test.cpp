#include "terminal/simd/Utf8Decode.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "terminal/TestFeed.h"
#include "terminal/TestUtf8.h"
#include "terminal/UTF8Decoder.h"

namespace nimbrel::terminal::simd {
namespace {

const LibcUtf8& libc() {
  static const LibcUtf8 instance;
  return instance;
}

std::vector<Isa> supportedIsas() {
  std::vector<Isa> isas;
  for (const Isa isa : all_isas) {
    if (supported(isa)) isas.push_back(isa);
  }
  return isas;
}

struct Decoded {
  std::size_t consumed;
  std::u32string codepoints;

  friend bool operator==(const Decoded&, const Decoded&) = default;
  friend void PrintTo(const Decoded& d, std::ostream* out) {
    *out << "consumed " << d.consumed << ", " << ::testing::PrintToString(d.codepoints);
  }
};

// Decodes `bytes` placed `offset` bytes into a buffer, into an output buffer
// just as long as the input.
Decoded decode(Isa isa, std::string_view bytes, std::size_t offset = 0) {
  std::vector<std::uint8_t> buffer(offset + bytes.size());
  std::copy(bytes.begin(), bytes.end(), buffer.begin() + std::ptrdiff_t(offset));
  std::vector<char32_t> output(bytes.size());
  const DecodedUtf8 result = decodeUtf8UntilEsc(isa, std::span(buffer).subspan(offset), output);
  return {result.consumed, std::u32string(output.data(), result.count)};
}

// What the decoder must give: everything up to the first ESC; without one,
// everything but a character left unfinished at the end.
Decoded expected(std::string_view bytes) {
  const std::size_t esc = bytes.find('\x1b');
  if (esc != std::string_view::npos) return {esc, libc().decode(bytes.substr(0, esc))};
  const std::vector<LibcUtf8::Unit> units = libc().units(bytes);
  const std::size_t held = !units.empty() && units.back().unfinished ? units.back().length : 0;
  return {bytes.size() - held, libc().decode(bytes.substr(0, bytes.size() - held))};
}

TEST(DecodeUtf8UntilEsc, Cases) {
  const struct {
    const char* what;
    std::string bytes;
    Decoded expected;
  } cases[] = {
      {"text then ESC", "abc\x1b[m", {3, U"abc"}},
      {"ESC first", "\x1b[m", {0, U""}},
      {"unfinished character alone", "\xe2\x82", {0, U""}},
      {"broken sequence", "\xe2\x28\xa1", {3, U"\uFFFD(\uFFFD"}},
      {"unfinished emoji after text", "ab\xf0\x9f\x98", {2, U"ab"}},
      {"0xF5 at the end is not held back", "a\xf5", {2, U"a\uFFFD"}},
      {"invalid start at the end is not held back", "a\xe0\x80", {3, U"a\uFFFD\uFFFD"}},
      {"unfinished character before ESC", "\xe2\x82\x1b[m", {2, U"\uFFFD"}},
      {"ESC as the 17th byte", std::string(16, 'x') + "\x1b", {16, std::u32string(16, U'x')}},
      {"ESC as the 33rd byte", std::string(32, 'x') + "\x1b", {32, std::u32string(32, U'x')}},
      {"C0 and DEL decode as code points", "\x01\x0a\x7f", {3, U"\x01\x0a\x7f"}},
      {"continuation bytes alone", "\x80\xbf", {2, U"\uFFFD\uFFFD"}},
      {"five continuation bytes after a lead", "\xf0\x9f\x98\x80\x80", {5, U"\U0001F600\uFFFD"}},
  };
  for (const Isa isa : supportedIsas()) {
    for (const auto& c : cases) EXPECT_EQ(decode(isa, c.bytes), c.expected) << isaName(isa) << ": " << c.what;
  }
}

// Every variant, at every alignment, gives what the C library's judgement of
// the bytes gives.
TEST(DecodeUtf8UntilEsc, AgreesWithTheCLibrary) {
  std::mt19937 random(11);
  const std::vector<Isa> isas = supportedIsas();
  for (int i = 0; i < 4000; ++i) {
    const bool with_esc = i % 3 == 0;
    const std::string bytes = randomAlmostUtf8(random, 1 + random() % 80, with_esc);
    const Decoded want = expected(bytes);
    for (const Isa isa : isas) {
      ASSERT_EQ(decode(isa, bytes, i % 64), want) << isaName(isa) << ": " << ::testing::PrintToString(bytes);
    }
  }
}

// Long ASCII runs cross the vector blocks; one other byte moves through them.
TEST(DecodeUtf8UntilEsc, OneByteMovingThroughAsciiRuns) {
  for (const std::string_view odd : {"\x1b", "\xc3\xa9", "\xe2\x82\xac", "\xff", "\xf0\x9f"}) {
    for (std::size_t at = 0; at <= 100; ++at) {
      std::string bytes(100, 'a');
      bytes.insert(at, odd);
      const Decoded want = expected(bytes);
      for (const Isa isa : supportedIsas()) {
        ASSERT_EQ(decode(isa, bytes, at % 32), want) << isaName(isa) << ": " << ::testing::PrintToString(bytes);
      }
    }
  }
}

// Runs of three-byte characters, each kind of well- or ill-formed three
// bytes among them: inside a run, at its end, and at the end of the input,
// at every place of a vector kernel's block of eight and past it.
TEST(DecodeUtf8UntilEsc, RunsOfThreeByteCharacters) {
  const std::string_view kinds[] = {
      "\xe4\xb8\x80",  // Han
      "\xe1\x80\x80",  // the lowest lead of the common road
      "\xef\xbf\xbf",  // the highest
      "\xed\x9f\xbf",  // the last before the surrogates
      "\xed\xa0\x80",  // a surrogate
      "\xe0\xa0\x80",  // the lowest three-byte character
      "\xe0\x9f\xbf",  // overlong
      "\xe4\xb8",      // cut short
      "\xe4\x28\x80",  // a lead, then ASCII
      "\xe4\xb8\xc0",  // a lead byte in third place
  };
  for (const std::string_view kind : kinds) {
    for (int before = 0; before <= 17; ++before) {
      for (int after = 0; after <= 9; ++after) {
        for (const std::string_view end : {"", "a"}) {
          std::string bytes;
          for (int i = 0; i < before; ++i) bytes += "\xe4\xb8\x80";
          bytes += kind;
          for (int i = 0; i < after; ++i) bytes += "\xea\xb0\x80";
          bytes += end;
          const Decoded want = expected(bytes);
          for (const Isa isa : supportedIsas()) {
            ASSERT_EQ(decode(isa, bytes, 1), want) << isaName(isa) << ": " << ::testing::PrintToString(bytes);
          }
        }
      }
    }
  }
}

// The scalar byte decoder and the vector decoder hand on the same code
// points, so the decoder of a feed ends where the vector one would have.
TEST(DecodeUtf8UntilEsc, AgreesWithTheByteDecoder) {
  std::mt19937 random(5);
  for (int i = 0; i < 4000; ++i) {
    const std::string bytes = randomAlmostUtf8(random, 1 + random() % 40, false);
    UTF8Decoder decoder;
    std::u32string by_byte;
    for (const char byte : bytes) decoder.next(std::uint8_t(byte), [&](char32_t c) { by_byte += c; });
    const Decoded bulk = decode(bestIsa(), bytes);
    ASSERT_EQ(bulk.codepoints, by_byte) << ::testing::PrintToString(bytes);
    ASSERT_EQ(bulk.consumed == bytes.size(), decoder.state == UTF8Decoder::accept);
  }
}

TEST(DecodeUtf8UntilEsc, TextSplitAtEveryByteFeedsTheSame) {
  std::mt19937 random(3);
  for (int i = 0; i < 200; ++i) {
    const std::string input = randomAlmostUtf8(random, 20, true);
    ASSERT_EQ(firstSplitThatDiffers(input), std::nullopt) << ::testing::PrintToString(input);
  }
}

TEST(DecodeUtf8UntilEsc, DispatchUsesTheBestVariant) {
  const std::string bytes = "text \xe2\x82\xac \xf0\x9f\x98\x80 and more text past the first block\x1b";
  std::vector<char32_t> output(bytes.size());
  const DecodedUtf8 result = decodeUtf8UntilEsc(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), output);
  EXPECT_EQ((Decoded{result.consumed, std::u32string(output.data(), result.count)}), decode(bestIsa(), bytes));
}

}  // namespace
}  // namespace nimbrel::terminal::simd
