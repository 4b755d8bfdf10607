/*
 * Checks reading, editing and freeing of the cache entries, mostly through text written to a
 * temporary file and read back. The helper contents turns the map into owned, ordered strings for
 * comparison and checks on the way that each key shares its entry's bytes. Counting allocators
 * show that nothing stays allocated; failing ones make allocations run out one after another or on
 * demand. The message test needs no file and compares whole lines.
 */
#include "cli/SshCacheEntries.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/TestWriters.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"
#include "support/TemporaryHome.h"
#include "support/TestAllocators.h"

namespace nimbrel::cli::sshCache {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;
using nimbrel::testing::LogCapture;
using nimbrel::testing::TemporaryDirectory;
using nimbrel::testing::writeFile;

struct Stored {
  std::int64_t timestamp;
  std::string terminfo;
  friend bool operator==(const Stored&, const Stored&) = default;
};
using Expected = std::map<std::string, Stored>;

std::map<std::string, Stored> contents(const Entries& entries) {
  std::map<std::string, Stored> plain;
  for (const auto& [host, entry] : entries) {
    // Compares addresses, since equal text would also pass if the key pointed to bytes owned
    // elsewhere.
    EXPECT_EQ(host.data(), entry.key.data()) << "the map's key is the entry's own host bytes";
    plain[std::string(host)] = {entry.timestamp, std::string(entry.value)};
  }
  return plain;
}

class SshCacheRead : public ::testing::Test {
 protected:
  Result<Entries> read(Allocator& allocator, const std::string& text) {
    writeFile(path_, text);
    auto file = platform::File::openForReading(path_);
    EXPECT_TRUE(file);
    return readEntries(allocator, *file);
  }

  TemporaryDirectory directory_;
  std::string path_ = directory_ / "ssh-cache";
};

TEST_F(SshCacheRead, CollapsesLinesIntoTheNewestEntryOfEachHost) {
  const std::string warning = "warning: Invalid timestamp in cache entry: yesterday err=error.InvalidCharacter";
  struct Case {
    std::string text;
    Expected entries;
    std::vector<std::string> warnings;
  };
  // Runs of "|" count as one, so "||a@b||-1_000||t1||extra|" gives a@b, -1_000, which parses as
  // -1000, and t1; the fourth field is dropped. 9223372036854775808 is one more than the largest
  // int64_t. Of two lines with timestamp 100 the first stays.
  const Case cases[] = {
      {"", {}, {}},
      {"\n\n \t\r\n\n", {}, {}},
      {"buildbox|1700000000", {{"buildbox", {1700000000, "xterm-nimbrel"}}}, {}},
      {"  buildbox|1700000000|xterm-256color \r\n", {{"buildbox", {1700000000, "xterm-256color"}}}, {}},
      {"buildbox\nbuildbox|\n|buildbox||\n", {}, {}},
      {"buildbox|yesterday\nother|5", {{"other", {5, "xterm-nimbrel"}}}, {warning}},
      {"big|9223372036854775808", {}, {"warning: Invalid timestamp in cache entry: 9223372036854775808 err=error.Overflow"}},
      {"||a@b||-1_000||t1||extra|\n", {{"a@b", {-1000, "t1"}}}, {}},
      {"h|+7|t", {{"h", {7, "t"}}}, {}},
      {"h|100|old\nh|200|new\n", {{"h", {200, "new"}}}, {}},
      {"h|200|new\nh|100|old\n", {{"h", {200, "new"}}}, {}},
      {"h|100|first\nh|100|second\n", {{"h", {100, "first"}}}, {}},
      {"h|100|same\nh|300|same\nh|200|other\ng|1\n", {{"h", {300, "same"}}, {"g", {1, "xterm-nimbrel"}}}, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    LogCapture captured;
    CountingAllocator allocator;
    auto entries = read(allocator, test.text);
    ASSERT_TRUE(entries) << errorName(entries.error());
    EXPECT_EQ(contents(*entries), test.entries);
    EXPECT_EQ(captured.lines(), test.warnings);
    freeEntries(allocator, *entries);
    EXPECT_TRUE(entries->empty());
    // Includes the map's own memory, which freeEntries gives back although `entries` is still
    // alive.
    EXPECT_EQ(allocator.live_bytes, 0u);
  }
}

TEST_F(SshCacheRead, TakesAFileOfTheLimitAndRefusesOneByteMore) {
  const std::string line = "host|1|t\n";
  // The line has 9 bytes, so 524279 spaces fill the file to 524288. With no newline between them
  // it is all one line, and trimming takes the spaces off.
  std::string text(512 * 1024 - line.size(), ' ');
  text += line;
  CountingAllocator allocator;
  auto entries = read(allocator, text);
  ASSERT_TRUE(entries) << errorName(entries.error());
  EXPECT_EQ(contents(*entries), (Expected{{"host", {1, "t"}}}));
  freeEntries(allocator, *entries);

  // One more byte makes 524289, which fills the largest buffer.
  EXPECT_EQ(read(allocator, text + "\n"), fail(Error::StreamTooLong));
  EXPECT_EQ(allocator.live_bytes, 0u);
}

TEST_F(SshCacheRead, ReportsTheReadError) {
  // A folder opens for reading, but reading from it fails.
  auto file = platform::File::openForReading(directory_.path().string());
  ASSERT_TRUE(file);
  CountingAllocator allocator;
  EXPECT_EQ(readEntries(allocator, *file), fail(Error::ReadFailed));
  EXPECT_EQ(allocator.live_bytes, 0u);
}

TEST_F(SshCacheRead, FailsEachAllocationWithOutOfMemoryAndLeaksNothing) {
  // Enough hosts to grow the map, a newer line with another terminfo name,
  // and a file longer than the first read.
  std::string text;
  for (int host = 0; host < 40; ++host) text += fmt::format("host{}|{}|xterm-nimbrel\n", host, host);
  text += "host3|100|xterm-256color\n" + std::string(5000, '\n');
  bool succeeded = false;
  // Fails the first allocation, then the second and so on, until a run gets through without
  // meeting its failure. That covers each allocation in turn without knowing how many there are.
  for (std::size_t fail_at = 1; !succeeded; ++fail_at) {
    SCOPED_TRACE(fail_at);
    FailingAllocator allocator(fail_at);
    auto entries = read(allocator, text);
    if (allocator.failed()) {
      EXPECT_EQ(entries, fail(Error::OutOfMemory));
    } else {
      ASSERT_TRUE(entries);
      // The second host3 line updates an entry and adds none.
      EXPECT_EQ(entries->size(), 40u);
      freeEntries(allocator, *entries);
      succeeded = true;
    }
    EXPECT_EQ(allocator.live_bytes, 0u);
  }
}

TEST_F(SshCacheRead, SetsAndRemovesEntriesOwningTheirTexts) {
  CountingAllocator allocator;
  Result<Entries> entries = read(allocator, "a|5|old-name\nb|7\n");
  ASSERT_TRUE(entries);
  std::string host = "c";
  EXPECT_EQ(setEntry(allocator, *entries, host, 9, "xterm-nimbrel"), true);
  host = "x";  // the map keeps its own copy
  EXPECT_EQ(setEntry(allocator, *entries, "a", 3, "xterm-nimbrel"), false) << "set even when older";
  // "b" had no third field and so carries the default name.
  EXPECT_EQ(contents(*entries),
            (Expected{{"a", {3, "xterm-nimbrel"}}, {"b", {7, "xterm-nimbrel"}}, {"c", {9, "xterm-nimbrel"}}}));
  EXPECT_TRUE(removeEntry(allocator, *entries, "b"));
  EXPECT_FALSE(removeEntry(allocator, *entries, "b"));
  EXPECT_EQ(contents(*entries), (Expected{{"a", {3, "xterm-nimbrel"}}, {"c", {9, "xterm-nimbrel"}}}));
  freeEntries(allocator, *entries);
  EXPECT_EQ(allocator.live_bytes, 0u);
}

TEST_F(SshCacheRead, SettingFailsWithOutOfMemoryAndLeavesTheMap) {
  // "a" takes the path that replaces a value, "new" the one that inserts. The stored name must
  // differ from the new one: with equal names setEntry copies nothing and would succeed.
  for (const std::string_view host : {"a", "new"}) {
    SCOPED_TRACE(host);
    testing::SwitchedAllocator allocator;
    Result<Entries> entries = read(allocator, "a|5|old-name\n");
    ASSERT_TRUE(entries);
    // Switched on after the read, so the failure falls inside setEntry.
    allocator.failing = true;
    EXPECT_EQ(setEntry(allocator, *entries, host, 9, "xterm-nimbrel"), fail(Error::OutOfMemory));
    EXPECT_EQ(contents(*entries), (Expected{{"a", {5, "old-name"}}}));
    allocator.failing = false;
    freeEntries(allocator, *entries);
    EXPECT_EQ(allocator.live_bytes, 0u);
  }
}

TEST(SshCacheMessages, WriteTheirLineWithTheHostAsGiven) {
  // The byte 0xFF is not valid UTF-8, and the quotes are not escaped: the expected lines repeat
  // them unchanged.
  const std::string host = "us\xffr@h\"o'st";
  struct Case {
    Result<void> (*print)(input::Writer&, std::string_view);
    std::string line;
  };
  // printCheckFailed takes an error as well, so a lambda without captures, which converts to a
  // function pointer, supplies one.
  const Case cases[] = {
      {printInvalidHost, "Error: Invalid hostname format '" + host + "'\n"},
      {printHasTerminfo, "'" + host + "' has Nimbrel terminfo installed.\n"},
      {printNoTerminfo, "'" + host + "' does not have Nimbrel terminfo installed.\n"},
      {[](input::Writer& out, std::string_view name) { return printCheckFailed(out, name, Error::AccessDenied); },
       "Error: Unable to check host '" + host + "' in cache. Error: error.AccessDenied\n"},
  };
  for (const Case& test : cases) {
    input::testing::StringWriter out;
    ASSERT_TRUE(test.print(out, host));
    EXPECT_EQ(out.text, test.line);
    // Room for all but the last byte, so even a failure at the very end of the line must be
    // returned.
    input::testing::ShortWriter short_writer(test.line.size() - 1);
    EXPECT_EQ(test.print(short_writer, host), fail(Error::WriteFailed)) << test.line;
  }
}

}  // namespace
}  // namespace nimbrel::cli::sshCache
