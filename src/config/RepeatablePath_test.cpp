/*
 * Checks which texts add a path and of which kind, and how expansion rewrites the list in place,
 * with a temporary directory and a made-up home folder so that the results don't depend on the
 * machine.
 */
#include "config/RepeatablePath.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "base/Arena.h"
#include "platform/TestEnvironment.h"
#include "support/TemporaryDirectory.h"

namespace nimbrel::config {
namespace {

using ::testing::ElementsAre;

constexpr Path::Kind optional = Path::Kind::optional;
constexpr Path::Kind required = Path::Kind::required;

std::vector<Path> pathsOf(const RepeatablePath& list) { return {list.paths().begin(), list.paths().end()}; }

TEST(RepeatablePath, AppendsEachPathGiven) {
  Arena arena;
  RepeatablePath list;
  // Five texts leave three paths: "?" and the quoted empty text add nothing, while the quotes
  // around "?c" make the question mark part of a required path.
  for (const std::string_view text : {"a", "?b", "?", "\"?c\"", "\"\""}) EXPECT_TRUE(list.parse(text, arena));
  EXPECT_THAT(pathsOf(list), ElementsAre(Path{"a", required}, Path{"b", optional}, Path{"?c", required}));
  EXPECT_EQ(list.parse(std::nullopt, arena), fail(Error::ValueRequired));
  EXPECT_EQ(list.paths().size(), 3u);
}

TEST(RepeatablePath, ExpandsInOrderUntilAnError) {
  testing::TemporaryDirectory temporary;
  platform::testing::TestEnvironment environment;
  environment.variables["HOME"] = "/home/tester";
  Arena arena;
  DiagnosticList diagnostics(arena);
  RepeatablePath list;
  for (const std::string_view text : {"~/a", "?b", "s.glsl/x"}) ASSERT_TRUE(list.parse(text, arena));
  // Makes s.glsl a plain file, so that "s.glsl/x" can't be resolved: its entry ends up as an empty
  // path, yet the call as a whole succeeds.
  std::ofstream(temporary / "s.glsl");

  EXPECT_TRUE(list.expand(arena, temporary.path().string(), diagnostics, environment));
  const std::string b = temporary / "b";
  EXPECT_THAT(pathsOf(list), ElementsAre(Path{"/home/tester/a", required}, Path{b, optional}, Path{}));
  EXPECT_EQ(diagnostics.size(), 1u);

  ASSERT_TRUE(list.parse("c", arena));
  // A base directory that doesn't exist fails the call itself, and "c" stays as it was parsed.
  EXPECT_EQ(list.expand(arena, temporary / "missing", diagnostics, environment), fail(Error::FileNotFound));
  EXPECT_EQ(list.paths().back(), (Path{"c", required}));
}

}  // namespace
}  // namespace nimbrel::config
