/*
 * Checks the encoder and decoder against fixed vectors, against each other on random bytes, and
 * the decoder alone on malformed text.
 */
#include "base/Base64.h"

#include <random>

#include <gtest/gtest.h>

namespace vorlix {
namespace {

// The test vectors of RFC 4648, section 10.
TEST(Base64, EncodesTheStandardsVectors) {
  const struct {
    std::string_view bytes;
    std::string_view text;
  } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& test : cases) {
    const std::vector<std::uint8_t> bytes(test.bytes.begin(), test.bytes.end());
    EXPECT_EQ(base64Encode(bytes), test.text);
    EXPECT_EQ(base64Decode(test.text), bytes) << test.text;
  }
}

TEST(Base64, RandomBytesRoundTrip) {
  // The fixed seed draws the same bytes in each run; lengths range from 0 to 39.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::uint8_t> bytes(random() % 40);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes);
  }
}

TEST(Base64, RejectsWhatIsNotPaddedStandardBase64) {
  // The first two and the last fail on length alone. "Z===" has one '=' too many, and '-' and '_'
  // belong to the URL-safe alphabet.
  for (const char* text : {"Zg", "Zg=", "Z===", "Zm9v=Zm9", "Zm-v", "Zm_v", "Zg=a", "Zm9v\n"}) {
    EXPECT_EQ(base64Decode(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace vorlix
