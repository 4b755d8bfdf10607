/*
 * Checks the two name lookups on tables of examples and the lists behind them for repeats.
 */
#include "base/SourceFileSets.h"

#include <set>

#include <gtest/gtest.h>

namespace vorlix {
namespace {

// A leading dot counts like any other, so ".env" has the extension "env", while "cpp" has no dot
// and therefore no extension.
TEST(SourceFileSets, SourceFilesGoByTheirLowerCasedLastExtension) {
  const struct {
    const char* name;
    bool source;
  } rows[] = {
      {"Main.CPP", true},       {"main.swift", true}, {"archive.tar.gz", false}, {"schema.tar.JSON", true},
      {"README", false},        {"Makefile", false},  {"notes.", false},         {".env", true},
      {"query.graphql", true},  {"image.png", false}, {"cpp", false},           {"x.Proto", true},
  };
  for (const auto& row : rows) EXPECT_EQ(isSourceFile(row.name), row.source) << row.name;
}

// A trailing slash defeats the match, so callers must pass the bare folder name.
TEST(SourceFileSets, SkippedFoldersMatchTheirNameExactly) {
  const struct {
    const char* name;
    bool skipped;
  } rows[] = {
      {"build", true}, {"Build", false},        {".git", true},     {"git", false},
      {"node_modules", true}, {"node_modules/", false}, {"DerivedData", true}, {"deriveddata", false},
      {"src", false},  {".zig-cache", true},
  };
  for (const auto& row : rows) EXPECT_EQ(isSkippedDirectory(row.name), row.skipped) << row.name;
}

// A set keeps one of each name, so a repeat makes it smaller than the array, as would two array
// places left empty.
TEST(SourceFileSets, NoNameIsListedTwice) {
  EXPECT_EQ(std::set<std::string_view>(sourceCodeExtensions.begin(), sourceCodeExtensions.end()).size(),
            sourceCodeExtensions.size());
  EXPECT_EQ(std::set<std::string_view>(skippedDirectoryNames.begin(), skippedDirectoryNames.end()).size(),
            skippedDirectoryNames.size());
}

}  // namespace
}  // namespace vorlix
