/*
 * Tests the variable map by applying texts in sequence and comparing the resulting lines, order
 * included. Further tests cover refused texts, exact lookup, equality, reading back the written
 * lines, and allocation failure. The maps hold views of text in an arena, so each test keeps its
 * arena alive for as long as it uses the map.
 */
#include "config/EnvironmentMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TestWriters.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

// The variables as "NAME=value", in order.
std::vector<std::string> lines(const EnvironmentMap& map) { return input::testing::formattedEach(map.entries()); }

// Builds a map from the texts in order. It uses EXPECT_TRUE because gtest's ASSERT macros return
// without a value and so do not compile in a function that returns a map.
EnvironmentMap apply(Arena& arena, std::initializer_list<std::string_view> texts) {
  EnvironmentMap map;
  for (const std::string_view text : texts) EXPECT_TRUE(map.parseEntry(arena, text)) << text;
  return map;
}

TEST(EnvironmentMap, EntriesSetReplaceAndRemoveVariables) {
  const struct {
    std::initializer_list<std::string_view> texts;
    std::vector<std::string> expected;
  } cases[] = {
      {{"FOO=bar"}, {"FOO=bar"}},
      {{"FOO=bar", "FOO="}, {}},
      {{"A=1", "B=2", "A=3"}, {"A=3", "B=2"}},
      {{"A=1", "B=2", "C=3", "A= "}, {"B=2", "C=3"}},
      {{"A=1", "B=2", "C=3", "B="}, {"A=1", "C=3"}},
      {{"\tPATH = /bin:/usr/bin\n"}, {"PATH=/bin:/usr/bin"}},
      {{"X=a=b"}, {"X=a=b"}},
      {{"=x"}, {"=x"}},
      {{"A=1", "B=2", ""}, {}},
      {{"GONE="}, {}},
      {{"path=1", "PATH=2"}, {"path=1", "PATH=2"}},
  };
  for (const auto& c : cases) {
    Arena arena;
    // A failure is labelled with the first text of its case.
    EXPECT_EQ(lines(apply(arena, c.texts)), c.expected) << *c.texts.begin();
  }
}

TEST(EnvironmentMap, MissingTextOrEqualsIsValueRequired) {
  Arena arena;
  EnvironmentMap map = apply(arena, {"A=1"});
  EXPECT_EQ(map.parseEntry(arena, "FOO"), fail(Error::ValueRequired));
  EXPECT_EQ(map.parseEntry(arena, std::nullopt), fail(Error::ValueRequired));
  // Neither refused text may have changed the map.
  EXPECT_EQ(lines(map), std::vector<std::string>{"A=1"});
}

TEST(EnvironmentMap, LooksNamesUpExactly) {
  Arena arena;
  const EnvironmentMap map = apply(arena, {"HOME=/h", "TERM=x"});
  EXPECT_EQ(map.get("TERM"), "x");
  EXPECT_EQ(map.get("term"), std::nullopt);
  EXPECT_EQ(map.get("TER"), std::nullopt);
  const std::string_view value = *map.get("HOME");
  // Reads one past the view to check that the stored value is zero-terminated.
  EXPECT_EQ(value.data()[value.size()], '\0');
}

TEST(EnvironmentMap, EqualityIgnoresTheOrder) {
  Arena arena;
  EXPECT_EQ(apply(arena, {"A=1", "B=2"}), apply(arena, {"B=2", "A=1"}));
  EXPECT_NE(apply(arena, {"A=1", "B=2"}), apply(arena, {"A=1", "B=3"}));
  EXPECT_NE(apply(arena, {"A=1", "B=2"}), apply(arena, {"A=1"}));
  EXPECT_NE(apply(arena, {"A=1"}), apply(arena, {"a=1"}));
}

TEST(EnvironmentMap, EveryVariableReadsBackFromItsText) {
  Arena arena;
  const std::string long_path = "PATH=" + std::string(300, 'p');
  const EnvironmentMap map = apply(arena, {"A=1", "X=a=b", "=empty name", long_path});
  EnvironmentMap reread;
  for (const std::string& line : lines(map)) ASSERT_TRUE(reread.parseEntry(arena, line));
  EXPECT_EQ(reread, map);
  // Map equality ignores order, so the lines are compared too, to show that the order survives.
  EXPECT_EQ(lines(reread), lines(map));
}

TEST(EnvironmentMap, OutOfMemoryKeepsTheMap) {
  // The first upstream allocation is left to succeed, so that "A=1" can be stored before memory
  // runs out.
  testing::FailingAllocator upstream(2, /*fail_after=*/true);
  Arena arena(upstream);
  EnvironmentMap map = apply(arena, {"A=1"});
  const std::string large = "A=" + std::string(8192, 'x');
  EXPECT_EQ(map.parseEntry(arena, large), fail(Error::OutOfMemory));
  // This text starts with "BA=", a new name, and so tests adding a variable; the line before it
  // tests replacing the value of A.
  EXPECT_EQ(map.parseEntry(arena, "B" + large), fail(Error::OutOfMemory));
  EXPECT_EQ(lines(map), std::vector<std::string>{"A=1"});
}

}  // namespace
}  // namespace nimbrel::config
