/*
 * Exercises the scrollback store and its disk-full pause against real files in a temporary folder.
 * StoreFixture hands the store functions that read the fixture's own fields, so a test changes
 * `failure` or `free` and the store's next call sees it. Writes that are let through go to the
 * real atomic write, while log lines, diagnostics entries and error drafts are collected for
 * comparison. Time is passed in or read from a field, so a five-minute pause passes without
 * waiting.
 */
#include "terminal/history/ScrollbackStore.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

#include "base/AtomicWrite.h"
#include "base/FileDescriptor.h"
#include "base/testing/LogCapture.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::LogCapture;
using testing::TemporaryFolder;

// Fixed rather than generated, because the save test spells out the file name from this text.
const UUID pane = *UUID::fromString("5C0D5C0D-1480-4A11-8000-00000000B0B0");

// Seconds from one fixed instant, so tests can state times as small offsets: a pause begun at(10)
// ends at(310).
Date at(double seconds) { return Date::fromSecondsSince1970(1'800'000'000 + seconds); }

// The shape of a failed system call: the errno value as the code under the domain "POSIX", with no
// cause beneath it.
AppError posix(int code) { return {"POSIX", code, "cannot write: " + errorText(code), nullptr}; }

// Keeps entries in the order they arrive, so a test can compare both their content and their
// number.
class RecordedDiagnostics final : public DiagnosticsLog {
 public:
  void record(DiagnosticEntry entry) override { entries.push_back(std::move(entry)); }
  std::vector<DiagnosticEntry> entries;
};

// Collects drafts whatever `enabled` says; the flag is only what isEnabled() answers, so an empty
// list with it off shows that the store asked first.
class RecordedUplink final : public ErrorUplink {
 public:
  bool isEnabled() const override { return enabled; }
  void add(Draft draft) override { drafts.push_back(std::move(draft)); }
  bool enabled = true;
  std::vector<Draft> drafts;
};

// A store over a temporary data folder whose writes fail with `failure`
// while it is set, and count the attempts that reach the disk call.
struct StoreFixture {
  // The functions capture `this` and the store is given addresses of members, so a fixture has to
  // stay where it was built.
  StoreFixture()
      : store({.dataFolder = [this] { return folder.path(); },
               .write = [this](const std::filesystem::path& path, std::string_view bytes) -> Expected<void> {
                 // Counted before the failure is considered, so a failed write counts as an
                 // attempt and a paused save does not.
                 ++attempts;
                 if (failure) return std::unexpected(*failure);
                 return writeFileAtomically(path, bytes);
               },
               .freeSpace = [this](const std::filesystem::path&) { return free; },
               .backoff = &backoff,
               .diagnostics = &diagnostics,
               .uplink = &uplink,
               .now = [this] { return now; }}) {}

  // Filtered by category so that a line logged by other code cannot upset an exact comparison.
  std::vector<std::string> scrollbackLines() const {
    std::vector<std::string> lines;
    for (const testing::LogEntry& entry : log.entries()) {
      if (entry.category == "ScrollbackStore") lines.push_back(formatLogLine(entry.level, entry.category, entry.message));
    }
    return lines;
  }

  TemporaryFolder folder;
  LogCapture log;
  SharedDiskFullBackoff backoff;
  RecordedDiagnostics diagnostics;
  RecordedUplink uplink;
  std::optional<AppError> failure;
  // Shown as 1.23 GB in the messages, where a GB is 1,000,000,000 bytes, but as the exact number
  // in the diagnostics fields.
  std::optional<std::uint64_t> free = 1'234'567'890;
  Date now = at(0);
  int attempts = 0;
  // Declared last: members are built in order and destroyed in reverse, so what the store points
  // to exists before it and outlives it.
  ScrollbackStore store;
};

TEST(DiskFullBackoff, WhichErrorsMeanAFullDisk) {
  struct Case {
    const char* name;
    AppError error;
    bool full;
  };
  // Puts the cause one level down; applied twice, it shows that the search goes deeper than the
  // first underlying error.
  const auto wrapping = [](AppError cause) {
    return AppError{"ScrollbackStore", 1, "save failed", std::make_shared<const AppError>(std::move(cause))};
  };
  const Case cases[] = {
      {"no space", posix(ENOSPC), true},
      {"quota", posix(EDQUOT), true},
      {"no space under another error", wrapping(wrapping(posix(ENOSPC))), true},
      {"permission", posix(EACCES), false},
      {"permission under another error", wrapping(posix(EACCES)), false},
      {"the number of ENOSPC in another domain", AppError{"JSONDecoder", ENOSPC, "x", nullptr}, false},
  };
  // The last case keeps the number of ENOSPC but not the domain, so a check of the code alone
  // would fail here.
  for (const Case& c : cases) EXPECT_EQ(DiskFullBackoff::isDiskFull(c.error), c.full) << c.name;
}

TEST(DiskFullBackoff, APauseIsNeitherLengthenedNorRestartedWhileInForce) {
  DiskFullBackoff backoff;
  EXPECT_TRUE(backoff.allowsSave(at(0)));
  EXPECT_TRUE(backoff.recordDiskFull(at(10)));
  EXPECT_EQ(backoff.pausedUntil, at(310));
  // A restart here would move the end to at(500); the false return tells the caller that this
  // failure began no pause.
  EXPECT_FALSE(backoff.recordDiskFull(at(200)));
  EXPECT_EQ(backoff.pausedUntil, at(310));
  EXPECT_FALSE(backoff.allowsSave(at(309.9)));
  // The end itself lies outside the pause: at(309.9) is refused and at(310) allowed.
  EXPECT_TRUE(backoff.allowsSave(at(310)));
  EXPECT_TRUE(backoff.recordDiskFull(at(310))) << "a failure after the pause starts a new one";
  EXPECT_EQ(backoff.pausedUntil, at(610));
}

TEST(ScrollbackStore, SavesTheLastBytesPrivatelyAndRemovesThem) {
  StoreFixture f;
  const std::string older(1000, 'o');
  const std::string newest(ScrollbackStore::file_limit, 'n');
  // 263,144 bytes go in, and the 1,000 oldest, all 'o', must be the ones cut off.
  f.store.save(older + newest, pane, f.now);
  const std::filesystem::path file = f.folder.path() / "scrollback" / "5C0D5C0D-1480-4A11-8000-00000000B0B0.vt";
  EXPECT_EQ(testing::readFile(file), newest);
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600);
  ASSERT_EQ(::stat(file.parent_path().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1) << "no temporary left";

  f.store.remove(pane);
  EXPECT_FALSE(std::filesystem::exists(file));
  // The second removal finds no file, and the empty log below shows that it passes silently.
  f.store.remove(pane);
  EXPECT_THAT(f.scrollbackLines(), IsEmpty());
}

TEST(ScrollbackStore, AFullDiskIsReportedOnceAndPausesEverySaveForFiveMinutes) {
  StoreFixture f;
  f.failure = posix(ENOSPC);
  f.store.save("abc", pane, at(0));
  const std::string folder = (f.folder.path() / "scrollback").string();
  EXPECT_THAT(f.scrollbackLines(),
              ElementsAre("error (ScrollbackStore): save failed, disk full: 3 bytes to " + folder +
                          ", 1.23 GB free; pausing every pane's saves for 5 min: cannot write: " + errorText(ENOSPC)));
  const DiagnosticEntry expected{
      .area = DiagnosticArea::persistence,
      .kind = "scrollback_disk_full",
      .message = "Scrollback saves paused for 5 min: the disk is full (1.23 GB free).",
      .fields = {{"store", std::string("scrollback")},
                 {"operation", std::string("save")},
                 {"bytes_attempted", std::int64_t{3}},
                 {"free_bytes", std::int64_t{1'234'567'890}}},
      .coalesceOn = "scrollback|disk_full",
  };
  EXPECT_THAT(f.diagnostics.entries, ElementsAre(expected));
  EXPECT_THAT(f.uplink.drafts, ElementsAre(ErrorUplink::Draft{expected, f.now}));

  // With writes able to succeed again, only the pause can hold saves back. The loop makes 99
  // rounds, from 3 to 297 s, of one save for each of two panes, and the attempt count stays at the
  // 1 failed write.
  f.failure.reset();
  const UUID other;
  for (double t = 3; t < 300; t += 3) {
    f.store.save("more", pane, at(t));
    f.store.save("more", other, at(t));
  }
  EXPECT_EQ(f.attempts, 1) << "no save touched the disk during the pause";
  EXPECT_EQ(f.scrollbackLines().size(), 1U);
  f.store.save("resumed", pane, at(300));
  EXPECT_EQ(testing::readFile(f.store.fileFor(pane)), "resumed") << "a save at the pause's end writes";
}

TEST(ScrollbackStore, DiskFullKindsPauseAndOtherFailuresOnlyLog) {
  struct Case {
    const char* name;
    AppError error;
    bool pauses;
  };
  const Case cases[] = {
      {"quota", posix(EDQUOT), true},
      {"no space as the cause", AppError{"X", 9, "outer", std::make_shared<const AppError>(posix(ENOSPC))}, true},
      {"permission", posix(EACCES), false},
  };
  for (const Case& c : cases) {
    // A new fixture gives each case its own backoff; a pause left by the quota case would
    // otherwise hold back the next one.
    StoreFixture f;
    f.uplink.enabled = false;
    f.failure = c.error;
    f.store.save("abc", pane, at(0));
    f.store.save("abc", pane, at(3));
    // Three seconds after a disk-full failure the second save is held back, so 1 attempt; a
    // permission failure starts no pause, so both saves reach the write and each logs its line.
    EXPECT_EQ(f.attempts, c.pauses ? 1 : 2) << c.name;
    EXPECT_THAT(f.uplink.drafts, IsEmpty()) << c.name;
    EXPECT_EQ(f.diagnostics.entries.size(), c.pauses ? 1U : 0U) << c.name;
    if (!c.pauses) {
      const std::string line = "error (ScrollbackStore): save failed: " + c.error.message;
      EXPECT_THAT(f.scrollbackLines(), ElementsAre(line, line)) << c.name;
    }
  }
}

TEST(ScrollbackStore, UnknownFreeSpaceIsWrittenAsSuchAndLeftOutOfTheFields) {
  StoreFixture f;
  f.free.reset();
  // Called directly, so the report's wording is tested without a failed write before it.
  f.store.reportDiskFull(posix(ENOSPC), 42);
  ASSERT_EQ(f.diagnostics.entries.size(), 1U);
  const DiagnosticEntry& entry = f.diagnostics.entries[0];
  EXPECT_EQ(entry.message, "Scrollback saves paused for 5 min: the disk is full (unknown free).");
  // free_bytes is absent rather than zero, which would read as a measured value.
  EXPECT_EQ(entry.fields, (DiagnosticFields{{"store", std::string("scrollback")},
                                            {"operation", std::string("save")},
                                            {"bytes_attempted", std::int64_t{42}}}));
  EXPECT_THAT(f.scrollbackLines(), ElementsAre(::testing::HasSubstr(", unknown free; pausing")));
}

TEST(ScrollbackStore, PruningDeletesOnlyScrollbackFilesOlderThanTwoWeeks) {
  StoreFixture f;
  const Date now = at(0);
  // folder() makes the directory when it is missing, so the files below have a place to go.
  const std::filesystem::path folder = f.store.folder();
  const auto aged = [&](const std::string& name, double days) {
    const std::filesystem::path path = folder / name;
    testing::writeFile(path, "x");
    // Both file times are set back by `days`, so the file looks unchanged since then.
    const timespec when{.tv_sec = static_cast<time_t>(now.secondsSince1970() - days * 86'400), .tv_nsec = 0};
    const timespec times[2] = {when, when};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    return path;
  };
  // The limit is 1,209,600 s: 15 days are 1,296,000 s and over it, 13 days are 1,123,200 s and
  // under it. C.log is over it too and stays because of its extension.
  const std::filesystem::path old = aged("A.vt", 15);
  const std::filesystem::path recent = aged("B.vt", 13);
  const std::filesystem::path other = aged("C.log", 30);
  f.store.pruneStale(now);
  EXPECT_FALSE(std::filesystem::exists(old));
  EXPECT_TRUE(std::filesystem::exists(recent));
  EXPECT_TRUE(std::filesystem::exists(other));
}

}  // namespace
}  // namespace vorlix
