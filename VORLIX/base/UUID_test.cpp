#include "base/UUID.h"

#include <cctype>
#include <regex>
#include <set>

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
  const std::regex version_four("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
  std::set<std::string> seen;
  for (int made = 0; made < 1000; ++made) {
    const std::string text = UUID().string();
    ASSERT_TRUE(std::regex_match(text, version_four)) << text;
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

TEST(UUID, ItsTextReadsBackInEitherCase) {
  for (int made = 0; made < 100; ++made) {
    const UUID identifier;
    EXPECT_EQ(UUID::fromString(identifier.string()), identifier);
    std::string lower = identifier.string();
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(UUID::fromString(lower), identifier);
  }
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
  EXPECT_NE(stableUUID("prompt pack"), stableUUID("prompt pacK"));
}

}  // namespace
}  // namespace vorlix
