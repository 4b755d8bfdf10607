/*
 * Checks Input::parse and Input::format against each other. A table drives single entries through
 * parse, compares the result and its written form, then feeds that written form back in. The other
 * tests follow one list across several calls: entries add up, an empty text clears them, and a
 * missing text or a failed allocation leaves the list as it was.
 */
#include "config/Input.h"

#include <gtest/gtest.h>

#include "base/TestWriters.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

using input::testing::formatted;
using Kind = Input::Kind;

// A leading word counts only when it is exactly raw or path once the blanks around it are gone. So
// " path\t: x " is a path whose text keeps both its blanks, while "PATH:x" is raw text as a whole.
TEST(Input, ReadsRawTextOrAPath) {
  const struct {
    std::string_view text;
    // Holds either the entry or the error that parse must give; in the failing rows the written
    // text is left empty and is not compared.
    Result<Input> expected;
    std::string_view written;
  } cases[] = {
      {"raw:\\x1b[A", Input{Kind::raw, "\\x1b[A"}, "raw:\\x1b[A"},
      {"path:/tmp/in", Input{Kind::path, "/tmp/in"}, "path:/tmp/in"},
      {" path\t: x ", Input{Kind::path, " x "}, "path: x "},
      {"Hello:world", Input{Kind::raw, "Hello:world"}, "raw:Hello:world"},
      {"echo hi\\n", Input{Kind::raw, "echo hi\\n"}, "raw:echo hi\\n"},
      {"raw:a:b", Input{Kind::raw, "a:b"}, "raw:a:b"},
      {"path", Input{Kind::path, ""}, "path:"},
      {"raw:", Input{Kind::raw, ""}, "raw:"},
      {"PATH:x", Input{Kind::raw, "PATH:x"}, "raw:PATH:x"},
      {"raw:\\q", fail(Error::InvalidString), ""},
      {"raw:\\x4", fail(Error::InvalidString), ""},
      {"x\\u{D800}", fail(Error::Utf8CannotEncodeSurrogateHalf), ""},
      {"path:\\u{dfff}", fail(Error::Utf8CannotEncodeSurrogateHalf), ""},
  };
  for (const auto& c : cases) {
    Arena arena;
    ArenaArray<Input> list;
    const Result<void> result = Input::parse(list, arena, c.text);
    if (!c.expected) {
      EXPECT_EQ(result, fail(c.expected.error())) << c.text;
      EXPECT_TRUE(list.empty());
      continue;
    }
    // A fatal check, because the lines below index the list.
    ASSERT_TRUE(result) << c.text;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], *c.expected) << c.text;
    EXPECT_EQ(formatted(list[0]), c.written);
    // The written form goes into the same list, so the reread entry lands at index 1.
    // "Hello:world" shows why the prefix is written out: it returns as "raw:Hello:world", where
    // only the first colon separates.
    ASSERT_TRUE(Input::parse(list, arena, formatted(list[0])));
    EXPECT_EQ(list[1], list[0]) << c.text;
  }
}

TEST(Input, EntriesAddUpUntilAnEmptyText) {
  Arena arena;
  ArenaArray<Input> list;
  ASSERT_TRUE(Input::parse(list, arena, "raw:a"));
  ASSERT_TRUE(Input::parse(list, arena, "path:b"));
  EXPECT_EQ(list.size(), 2u);
  // A missing text is an error and keeps both entries, unlike the empty text below, which succeeds
  // and removes them.
  EXPECT_EQ(Input::parse(list, arena, std::nullopt), fail(Error::ValueRequired));
  EXPECT_EQ(list.size(), 2u);
  ASSERT_TRUE(Input::parse(list, arena, ""));
  EXPECT_TRUE(list.empty());
}

TEST(Input, OutOfMemoryKeepsTheList) {
  testing::FailingAllocator upstream(1);
  Arena arena(upstream);
  ArenaArray<Input> list;
  // The text itself is valid, so the error can only come from the allocator under the arena.
  EXPECT_EQ(Input::parse(list, arena, "raw:a"), fail(Error::OutOfMemory));
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace nimbrel::config
