/*
 * Draws 64 UUIDs, checking the form of each and that none comes twice.
 */
#include "crash/Uuid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace nimbrel::crash {
namespace {

TEST(Uuid, IsRandomVersionFourText) {
  // The fixed 4 and the choice of 8, 9, a or b match the bits newUuid() forces.
  const std::regex version_4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const UuidText uuid = newUuid();
    const std::string text(uuid.begin(), uuid.end());
    EXPECT_TRUE(std::regex_match(text, version_4)) << text;
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
}  // namespace nimbrel::crash
