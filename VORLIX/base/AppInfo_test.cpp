/*
 * Checks the compiled-in table and the reading rules apart from each other. The first two tests go
 * through the free functions and so depend on the table of this build. The other two construct an
 * InfoTable from literal JSON and hold whatever the build contains.
 */
#include "base/AppInfo.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <utility>

namespace vorlix {
namespace {

TEST(AppInfo, TheApplicationsTableNamesItAndHasNoUpdateSwitch) {
  EXPECT_EQ(infoPlistString("CFBundleIdentifier"), "com.densworthy.vorlix");
  EXPECT_EQ(infoPlistString("CFBundleExecutable"), "vorlix");
  EXPECT_EQ(infoPlistString("CFBundleName"), "VORLIX");
  EXPECT_EQ(automaticUpdateChecksDefault(), std::nullopt);
}

// The build is made in a checkout: it has a build number and a commit.
TEST(AppInfo, TheTableHoldsTheBuildsVersionNumberCommitAndCopyright) {
  // Patterns rather than fixed values, since these entries change from build to build; regex_match
  // needs the whole text to fit, so a commit of 13 digits fails.
  const std::pair<const char*, const char*> shapes[] = {
      {"CFBundleShortVersionString", "[0-9]+\\.[0-9]+\\.[0-9]+"},
      {"CFBundleVersion", "[0-9]+"},
      {"VorlixCommit", "[0-9a-f]{12}"},
      {"NSHumanReadableCopyright", "Copyright © [0-9]{4} .+\\."},
  };
  for (const auto& [key, shape] : shapes) {
    const std::optional<std::string> text = infoPlistString(key);
    ASSERT_TRUE(text) << key;
    EXPECT_TRUE(std::regex_match(*text, std::regex(shape))) << key << ": " << *text;
  }
}

TEST(AppInfo, OnlyNonEmptyStringsReadAsText) {
  const InfoTable table(R"({"text":"x","empty":"","number":3,"flag":true})");
  EXPECT_EQ(table.string("text"), "x");
  // An empty string reads like a missing key, and numbers and Booleans are not converted to text.
  for (const char* key : {"empty", "number", "flag", "missing"}) EXPECT_EQ(table.string(key), std::nullopt) << key;
  EXPECT_EQ(InfoTable("not json").string("text"), std::nullopt);
}

TEST(AppInfo, TruthValuesFollowThePlatformsReading) {
  // The left side is raw JSON, so true and "true" take different branches of truth(): the first is
  // a Boolean, the second is judged by its "t".
  const std::pair<std::string_view, std::optional<bool>> cases[] = {
      {"true", true},       {"false", false},   {"1", true},          {"0", false},       {"0.5", true},
      {"\"YES\"", true},    {"\"yes\"", true},  {"\"true\"", true},   {"\"T\"", true},    {"\"  +7\"", true},
      {"\"-1\"", true},     {"\"NO\"", false},  {"\"0\"", false},     {"\"\"", false},    {"\" \"", false},
      {"\"0001\"", false},  {"\"x\"", false},   {"\"+\"", false},     {"null", std::nullopt},
      {"[true]", std::nullopt},
  };
  for (const auto& [value, truth] : cases) {
    // The row "  +7" becomes {"k":"  +7"}: the two spaces and the sign are skipped and 7 gives
    // true.
    EXPECT_EQ(InfoTable(R"({"k":)" + std::string(value) + "}").truth("k"), truth) << value;
  }
  EXPECT_EQ(InfoTable("{}").truth("k"), std::nullopt);
}

}  // namespace
}  // namespace vorlix
