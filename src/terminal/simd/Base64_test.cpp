/*
 * Checks the decoder in three ways: against fixed inputs with known answers, against an
 * independent encoder on random bytes, and against the system's base64 tool. The helpers return an
 * optional string in which nullopt stands for rejected input, so a decoder's refusal can be
 * compared like any other result. The random generators have fixed seeds, so a failure comes back
 * on the next run.
 */
#include "terminal/simd/Base64.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace nimbrel::terminal::simd {
namespace {

// The span borrows the text's memory, which must outlive it.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The buffer gets exactly the size the bound promises and is then cut to the bytes written, so
// every use also exercises the bound. A failure must carry Base64Invalid.
std::optional<std::string> decoded(std::string_view text) {
  std::string out(base64MaxDecodedLength(bytesOf(text)), '\0');
  const Result<std::size_t> length = base64Decode(bytesOf(text), reinterpret_cast<std::uint8_t*>(out.data()));
  if (!length) {
    EXPECT_EQ(length.error(), Error::Base64Invalid);
    return std::nullopt;
  }
  out.resize(*length);
  return out;
}

// RFC 4648 written out bit by bit.
std::string encoded(std::string_view bytes, bool pad) {
  static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // One step per output character: a single byte has 8 bits, so `bit` takes 0 and 6 and gives two
  // characters.
  for (std::size_t bit = 0; bit < bytes.size() * 8; bit += 6) {
    unsigned sextet = 0;
    for (std::size_t b = bit; b < bit + 6; ++b) {
      // Bit 0 is the highest bit of the first byte, and bits past the end read as zero to fill the
      // last sextet. "a" is 01100001, giving 011000 (24, "Y") and 010000 (16, "Q").
      const bool set = b < bytes.size() * 8 && (std::uint8_t(bytes[b / 8]) >> (7 - b % 8)) & 1;
      sextet = sextet << 1 | unsigned(set);
    }
    out += alphabet[sextet];
  }
  while (pad && out.size() % 4 != 0) out += '=';
  return out;
}

// The conversion to char keeps the low eight bits of each draw, so zero bytes and bytes above 0x7F
// occur too.
std::string randomBytes(std::mt19937& random, std::size_t length) {
  std::string out;
  for (std::size_t i = 0; i < length; ++i) out += char(random());
  return out;
}

// An expected nullopt means the input must be rejected. In "YR==" the last character is 17 instead
// of the 16 of "YQ==": the difference lies in the four dropped bits, so both give "a".
TEST(Base64, Cases) {
  const struct {
    const char* what;
    std::string input;
    std::optional<std::string> expected;
  } cases[] = {
      {"empty", "", ""},
      {"one group", "YWJj", "abc"},
      {"two padding characters", "YQ==", "a"},
      {"one padding character", "YWI=", "ab"},
      {"unpadded", "YWI", "ab"},
      {"leftover bits are dropped", "YR==", "a"},
      {"white space anywhere", " Y\tW\nJ\fj\rZ A = = ", "abcd"},
      {"only white space", " \n", ""},
      {"one character too many", "YWJjZ", std::nullopt},
      {"lone character", "Y", std::nullopt},
      {"padding that does not complete the group", "YQ=", std::nullopt},
      {"too much padding", "YWI==", std::nullopt},
      {"three padding characters", "YQ===", std::nullopt},
      {"padding alone", "==", std::nullopt},
      {"data after padding", "YQ==YQ==", std::nullopt},
      {"URL-safe alphabet", "-_8=", std::nullopt},
      {"character outside the alphabet", "YW!j", std::nullopt},
      {"8-bit byte", "YW\xc3\xa9", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(decoded(c.input), c.expected) << c.what;
}

// The bound discounts only "=" at the very end and counts white space as characters: "YWJj\n" has
// five, one full group and a rest of 1 that adds nothing, so 3.
TEST(Base64, MaxDecodedLength) {
  const struct {
    std::string input;
    std::size_t expected;
  } cases[] = {{"", 0}, {"=", 0}, {"Y", 0}, {"YQ", 1}, {"YQ=", 1}, {"YQ==", 1}, {"YWI", 2},
               {"YWI=", 2}, {"YWJj", 3}, {"YWJjZA", 4}, {"YWJjZA==", 4}, {"YWJj\n", 3}};
  for (const auto& c : cases) EXPECT_EQ(base64MaxDecodedLength(bytesOf(c.input)), c.expected) << c.input;
}

// Encoded forms of random bytes, padded or not, with white space or not,
// decode back to the bytes, in place too, within the length bound.
TEST(Base64, RoundTrip) {
  std::mt19937 random(9);
  for (int i = 0; i < 3000; ++i) {
    const std::string bytes = randomBytes(random, random() % 70);
    std::string text = encoded(bytes, i % 2 == 0);
    // Padding depends on i % 2 and white space on i % 3, so every pairing of the two comes up
    // within six rounds.
    if (i % 3 == 0) {
      for (int spaces = random() % 5; spaces > 0; --spaces) {
        // The position may equal the size, which puts white space after the padding as well.
        text.insert(random() % (text.size() + 1), 1, "\n \t\r\f"[random() % 5]);
      }
    }
    ASSERT_EQ(decoded(text), bytes) << text;
    EXPECT_GE(base64MaxDecodedLength(bytesOf(text)), bytes.size());

    // A copy, because decoding overwrites its own input while `text` is still needed for the
    // failure message. Only the first `*length` bytes are output; what follows is left over from
    // the input.
    std::string in_place = text;
    auto* memory = reinterpret_cast<std::uint8_t*>(in_place.data());
    const Result<std::size_t> length = base64Decode({memory, in_place.size()}, memory);
    ASSERT_TRUE(length.has_value());
    EXPECT_EQ(in_place.substr(0, *length), bytes) << text;
  }
}

// Runs the text through the command-line tool by way of a temporary file. A nonzero exit status
// becomes nullopt, the same answer `decoded` gives for rejected input.
std::optional<std::string> coreutilsDecode(const std::string& text) {
  char path[] = "/tmp/nimbrel-base64-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return std::nullopt;
  // mkstemp has created the file and so claimed the name; the stream below opens it again by path.
  close(fd);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the shell command reads it.
  std::ofstream(path, std::ios::binary) << text;
  FILE* pipe = popen(("base64 -d < " + std::string(path) + " 2>/dev/null").c_str(), "r");
  std::string out;
  char chunk[256];
  for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
  const int status = pclose(pipe);
  std::remove(path);
  // Bytes the tool printed before it met an error are dropped, since `decoded` returns no partial
  // output either.
  if (status != 0) return std::nullopt;
  return out;
}

// Where the two forms agree (padded groups, line feeds between them), GNU
// base64 decodes to the same bytes and rejects the same characters. It parts
// from us on missing padding and on white space other than line feeds (it
// rejects both) and on padded groups run together (it accepts them); the Cases
// test holds our answers to those.
TEST(Base64, AgreesWithGnuBase64) {
  std::mt19937 random(4);
  for (int i = 0; i < 120; ++i) {
    std::string text = encoded(randomBytes(random, random() % 40), true);
    for (std::size_t at = 76; at < text.size(); at += 77) text.insert(at, "\n");
    // One text in four gets a byte outside the alphabet, possibly in place of padding. Empty texts
    // are passed over, as there is no position to pick.
    if (i % 4 == 3 && !text.empty()) text[random() % text.size()] = "!-_.\x80*"[random() % 6];
    ASSERT_EQ(decoded(text), coreutilsDecode(text)) << text;
  }
}

}  // namespace
}  // namespace nimbrel::terminal::simd
