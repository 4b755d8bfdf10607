/*
 * Checks Path::parse and Path::format, first apart and then as a round trip: what format() writes
 * must parse back to the same path and kind. Both are also run against a resource that gives out,
 * an allocator for parsing and a writer for formatting.
 */
#include "config/Path.h"

#include <gtest/gtest.h>

#include <string>

#include "base/Arena.h"
#include "base/TestWriters.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

constexpr Path::Kind optional = Path::Kind::optional;
constexpr Path::Kind required = Path::Kind::required;

TEST(Path, ParsesTheMarkAndOnePairOfQuotes) {
  const struct {
    std::optional<std::string_view> text;
    Result<std::optional<Path>> expected;
  } cases[] = {
      {"shader.glsl", Path{"shader.glsl", required}},
      {"?shader.glsl", Path{"shader.glsl", optional}},
      {"\"a b\"", Path{"a b", required}},
      {"?\"a b\"", Path{"a b", optional}},
      {"\"?a\"", Path{"?a", required}},  // a "?" inside the quotes is part of the path
      {"\"\"a\"\"", Path{"\"a\"", required}},
      {"a\"b\\c\"", Path{"a\"b\\c\"", required}},
      {"\"a", Path{"\"a", required}},
      {"??a", Path{"?a", optional}},
      {"\"", Path{"\"", required}},
      {"?", std::nullopt},
      {"\"\"", std::nullopt},
      {"?\"\"", std::nullopt},
      {std::nullopt, fail(Error::ValueRequired)},
  };
  for (const auto& c : cases) {
    Arena arena;
    const Result<std::optional<Path>> parsed = Path::parse(c.text, arena);
    EXPECT_EQ(parsed, c.expected) << c.text.value_or("(none)");
    // Success may still carry no path, as for "?", so both levels are tested before the path is
    // used.
    if (parsed && *parsed) {
      EXPECT_EQ((*parsed)->path.data()[(*parsed)->path.size()], '\0');
    }
  }
}

TEST(Path, ParsingFailsWhenMemoryRunsOut) {
  testing::FailingAllocator allocator(1);
  // The parsed path is a copy, so even one byte needs the allocator.
  EXPECT_EQ(Path::parse("a", allocator), fail(Error::OutOfMemory));
}

TEST(Path, WritesWhatParsingReadsBack) {
  // Quotes are added only where parsing would change the path: a required "?a" needs them, an
  // optional one does not because the parser takes just one mark. A path already in quotes gets a
  // second pair, of which parsing drops the outer one.
  const struct {
    Path path;
    std::string_view written;
  } cases[] = {
      {{"/a/shader.glsl", required}, "/a/shader.glsl"},
      {{"~/shader.glsl", optional}, "?~/shader.glsl"},
      {{"?a", required}, "\"?a\""},
      {{"?a", optional}, "??a"},
      {{"\"a\"", required}, "\"\"a\"\""},
      {{"\"a\"", optional}, "?\"\"a\"\""},
      {{" a", required}, " a"},
      {{"a\t", optional}, "?a\t"},
      {{"a\"", required}, "a\""},
      {{"a b", required}, "a b"},
  };
  for (const auto& c : cases) {
    const std::string written = input::testing::formatted(c.path);
    EXPECT_EQ(written, c.written);
    Arena arena;
    EXPECT_EQ(Path::parse(written, arena), Result<std::optional<Path>>(c.path)) << written;
  }
}

TEST(Path, WritingStopsAtTheWritersError) {
  input::testing::ShortWriter out(1);
  EXPECT_EQ((Path{"a", optional}.format(out)), fail(Error::WriteFailed));
  // The mark is written on its own ahead of the path, so it remains when a later write fails.
  EXPECT_EQ(out.text, "?");
}

}  // namespace
}  // namespace nimbrel::config
