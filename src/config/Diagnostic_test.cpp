/*
 * Checks the one-line text of a diagnostic, and the list that keeps diagnostics together with that
 * text. A table covers the text for file, command-line and absent locations. The list tests then
 * look at ownership of the stored strings, at moving, and at appends whose allocations fail. Both
 * list tests keep the list in an inner block, so that the allocator outlives it and its live byte
 * count can be compared with zero afterwards.
 */
#include "config/Diagnostic.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "base/TestWriters.h"
#include "config/DiagnosticList.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

using input::testing::formatted;
using File = Diagnostic::File;
using Cli = Diagnostic::Cli;

TEST(Diagnostic, LineForms) {
  const struct {
    Diagnostic diagnostic;
    std::string_view line;
  } cases[] = {
      {{File{"/home/u/.config/nimbrel/config", 12}, "font-size", "value required"},
       "/home/u/.config/nimbrel/config:12:font-size: value required"},
      {{File{"theme", 0}, "", "bad"}, "theme:0: bad"},
      {{Cli{2}, "foo", "unknown field"}, "cli:2:foo: unknown field"},
      {{Cli{1}, "", "missing command after -e"}, "cli:1: missing command after -e"},
      {{Diagnostic::None{}, "", "config-file /a: cycle detected"}, "config-file /a: cycle detected"},
      {{Diagnostic::None{}, "theme", "not found"}, "theme: not found"},
      {{Cli{18446744073709551615u}, "k", ""}, "cli:18446744073709551615:k: "},
  };
  for (const auto& c : cases) EXPECT_EQ(formatted(c.diagnostic), c.line);
}

TEST(DiagnosticList, KeepsCopiesAndTheirLines) {
  testing::CountingAllocator allocator;
  {
    DiagnosticList list(allocator);
    std::string key = "font-size";
    std::string path = "/etc/conf";
    ASSERT_TRUE(list.append({File{path, 3}, key, "value required"}));
    ASSERT_TRUE(list.append({Cli{1}, "", "missing command after -e"}));
    // Overwrites the characters at unchanged length, so a list that had kept views of these
    // strings would show x's in the checks below.
    key.assign(key.size(), 'x');
    path.assign(path.size(), 'x');

    ASSERT_EQ(list.size(), 2u);
    EXPECT_STREQ(list.text(0), "/etc/conf:3:font-size: value required");
    EXPECT_STREQ(list.text(1), "cli:1: missing command after -e");
    // An index one past the last diagnostic yields an empty string.
    EXPECT_STREQ(list.text(2), "");
    EXPECT_EQ(list.diagnostics()[0].key, "font-size");
    EXPECT_EQ(std::get<File>(list.diagnostics()[0].location).path, "/etc/conf");
    // "value required" has 14 characters, so index 14 lies just past the view, where the stored
    // copy must hold its terminator.
    EXPECT_EQ(list.diagnostics()[0].message.data()[14], '\0');

    DiagnosticList moved = std::move(list);
    EXPECT_STREQ(moved.text(1), "cli:1: missing command after -e");
    EXPECT_EQ(list.size(), 0u);
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
}

// Whichever allocation fails, the two lists keep the same length and nothing
// leaks.
TEST(DiagnosticList, OutOfMemoryLeavesTheListAsItWas) {
  for (std::size_t fail_at = 1; fail_at <= 20; ++fail_at) {
    testing::FailingAllocator allocator(fail_at);
    {
      DiagnosticList list(allocator);
      std::size_t kept = 0;
      for (int i = 0; i < 3; ++i) {
        const Result<void> appended = list.append({File{"/p", std::uint64_t(i)}, "key", "message"});
        // Counts successes instead of using i, because an append may succeed after an earlier one
        // has failed.
        if (appended) ++kept;
        EXPECT_TRUE(appended || appended.error() == Error::OutOfMemory);
        EXPECT_EQ(list.size(), kept);
        // Index kept equals the list's size, so a line left behind by a failed append would show
        // up here.
        EXPECT_EQ(std::strlen(list.text(kept)), 0u);
      }
      for (std::size_t i = 0; i < kept; ++i) EXPECT_EQ(list.text(i), formatted(list.diagnostics()[i]));
    }
    EXPECT_EQ(allocator.live_bytes, 0u) << fail_at;
  }
}

}  // namespace
}  // namespace nimbrel::config
