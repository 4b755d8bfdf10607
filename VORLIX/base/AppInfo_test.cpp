#include "base/AppInfo.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(AppInfo, TheApplicationsTableNamesItAndHasNoUpdateSwitch) {
  EXPECT_EQ(infoPlistString("CFBundleIdentifier"), "com.densworthy.vorlix");
  EXPECT_EQ(infoPlistString("CFBundleExecutable"), "vorlix");
  EXPECT_EQ(infoPlistString("CFBundleName"), "VORLIX");
  for (const char* version : {"CFBundleShortVersionString", "CFBundleVersion"}) {
    const auto text = infoPlistString(version);
    ASSERT_TRUE(text) << version;
    EXPECT_EQ(text->find('@'), std::string::npos) << *text;
  }
  EXPECT_EQ(infoPlistString("NSHumanReadableCopyright"), std::nullopt);
  EXPECT_EQ(automaticUpdateChecksDefault(), std::nullopt);
}

TEST(AppInfo, OnlyNonEmptyStringsReadAsText) {
  const InfoTable table(R"({"text":"x","empty":"","number":3,"flag":true})");
  EXPECT_EQ(table.string("text"), "x");
  for (const char* key : {"empty", "number", "flag", "missing"}) EXPECT_EQ(table.string(key), std::nullopt) << key;
  EXPECT_EQ(InfoTable("not json").string("text"), std::nullopt);
}

TEST(AppInfo, TruthValuesFollowThePlatformsReading) {
  const std::pair<std::string_view, std::optional<bool>> cases[] = {
      {"true", true},       {"false", false},   {"1", true},          {"0", false},       {"0.5", true},
      {"\"YES\"", true},    {"\"yes\"", true},  {"\"true\"", true},   {"\"T\"", true},    {"\"  +7\"", true},
      {"\"-1\"", true},     {"\"NO\"", false},  {"\"0\"", false},     {"\"\"", false},    {"\" \"", false},
      {"\"0001\"", false},  {"\"x\"", false},   {"\"+\"", false},     {"null", std::nullopt},
      {"[true]", std::nullopt},
  };
  for (const auto& [value, truth] : cases) {
    EXPECT_EQ(InfoTable(R"({"k":)" + std::string(value) + "}").truth("k"), truth) << value;
  }
  EXPECT_EQ(InfoTable("{}").truth("k"), std::nullopt);
}

}  // namespace
}  // namespace vorlix
