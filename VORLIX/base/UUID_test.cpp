#include "base/UUID.h"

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

}  // namespace
}  // namespace vorlix
