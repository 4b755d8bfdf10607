/*
 * Checks the written form of identifiers, how random ones are made, the two ways of deriving one
 * from text, and the SHA-1 digest. Where the input fixes the result, the expected value is a
 * literal; where it is random, the tests check shape, uniqueness or inequality instead. No test
 * leaves state behind for another, so their order does not matter.
 */
#include "base/UUID.h"

#include "base/Sha1.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <span>
#include <string>
#include <regex>
#include <set>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(UUID, IsWrittenUpperCaseInFiveGroupsOfItsBytes) {
  const UUID identifier(UUID::Bytes{0xE6, 0x21, 0xE1, 0xF8, 0xC3, 0x6C, 0x49, 0x5A, 0x93, 0xFC, 0x0C, 0x24, 0x7A, 0x3E,
                                    0x6E, 0x5F});
  EXPECT_EQ(identifier.string(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  EXPECT_EQ(UUID(UUID::Bytes{}).string(), "00000000-0000-0000-0000-000000000000");
}

TEST(UUID, ANewOneIsARandomVersionFourIdentifierNeverRepeated) {
  // The third group opens with 4, the version. The fourth opens with 8, 9, A or B, the four digits
  // whose top two bits are the variant's binary 10.
  const std::regex version_four("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
  std::set<std::string> seen;
  for (int made = 0; made < 1000; ++made) {
    const std::string text = UUID().string();
    ASSERT_TRUE(std::regex_match(text, version_four)) << text;
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

TEST(UUID, AForkedChildMakesOtherIdentifiersThanItsParent) {
  // If random bytes are kept in a buffer, fork copies it, and both processes could hand out the
  // same next identifier. Making one beforehand gives such a buffer the chance to be filled.
  const UUID before;  // the parent has randomness at hand now
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const UUID::Bytes made = UUID().bytes();
    // The child answers through the pipe and leaves with _exit, so it runs none of the exit
    // handlers it inherited from the test process.
    const bool written = ::write(pipe_ends[1], made.data(), made.size()) == ssize_t(made.size());
    ::_exit(written ? 0 : 1);
  }
  const UUID::Bytes parents = UUID().bytes();
  UUID::Bytes childs{};
  EXPECT_EQ(::read(pipe_ends[0], childs.data(), childs.size()), ssize_t(childs.size()));
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
  EXPECT_NE(UUID(childs), UUID(parents));
  EXPECT_NE(UUID(childs), before);
}

TEST(UUID, ItsTextReadsBackInEitherCase) {
  for (int made = 0; made < 100; ++made) {
    const UUID identifier;
    // An empty optional never equals an identifier, so a text that fails to parse fails here too.
    EXPECT_EQ(UUID::fromString(identifier.string()), identifier);
    std::string lower = identifier.string();
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(UUID::fromString(lower), identifier);
  }
  // In turn: no text, no hyphens, a digit short, a digit over, a G that is no hex digit, a plus in
  // a hyphen's place, and 36 characters whose first hyphen comes one place early.
  for (const std::string_view bad : {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5",
                                     "E621E1F8-C36C-495A-93FC-0C247A3E6E5FF", "E621E1F8-C36C-495A-93FC-0C247A3E6E5G",
                                     "E621E1F8-C36C-495A-93FC+0C247A3E6E5F", "E621E1F-8C36C-495A-93FC-0C247A3E6E5F"}) {
    EXPECT_EQ(UUID::fromString(bad), std::nullopt) << bad;
  }
}

TEST(StableUUID, IsTwoSixtyFourBitHashesOfTheText) {
  EXPECT_EQ(stableUUID("").string(), "CBF29CE4-8422-2325-8422-2325CBF29CE4");
  // The first half is FNV-1a of the bytes, as published: "a" is 0xAF63DC4C8601EC8C.
  EXPECT_EQ(stableUUID("a").string().substr(0, 18), "AF63DC4C-8601-EC8C");
  EXPECT_EQ(stableUUID("prompt pack"), stableUUID("prompt pack"));
  // The texts differ only in the case of the last letter, so any case folding before hashing would
  // show.
  EXPECT_NE(stableUUID("prompt pack"), stableUUID("prompt pacK"));
}

// Python's uuid.uuid5 is the oracle.
TEST(NameBasedUUID, IsTheStandardVersionFiveIdentifier) {
  const UUID dns = *UUID::fromString("6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
  const UUID url = *UUID::fromString("6BA7B811-9DAD-11D1-80B4-00C04FD430C8");
  EXPECT_EQ(nameBasedUUID(dns, "python.org").string(), "886313E1-3B8A-5372-9B90-0C9AEE199E5D");
  EXPECT_EQ(nameBasedUUID(url, "").string(), "1B4DB7EB-4057-5DDF-91E0-36DEC72071F5");
}

// hashlib.sha1 is the oracle; the lengths straddle the padding's block edge.
TEST(Sha1, DigestsAsTheStandardDoes) {
  const auto hex = [](const std::string& text) {
    const Sha1Digest digest = sha1(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    std::string written;
    // Two digits with a leading zero: the byte 0x09 must give "09", or the text would come out
    // short.
    for (const std::uint8_t byte : digest) written += fmt::format("{:02x}", byte);
    return written;
  };
  EXPECT_EQ(hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // Padding adds one marker byte and an eight-byte length. 55 + 1 + 8 = 64 just fits one block, 56
  // spills into a second, and 64 leaves a second block of padding alone.
  EXPECT_EQ(hex(std::string(55, 'x')), "cef734ba81a024479e09eb5a75b6ddae62e6abf1");
  EXPECT_EQ(hex(std::string(56, 'x')), "901305367c259952f4e7af8323f480d59f81335b");
  EXPECT_EQ(hex(std::string(64, 'x')), "bb2fa3ee7afb9f54c6dfb5d021f14b1ffe40c163");
  EXPECT_EQ(hex(std::string(1000, 'a')), "291e9a6c66994949b57ba5e650361e98fc36b1ba");
}

}  // namespace
}  // namespace vorlix
