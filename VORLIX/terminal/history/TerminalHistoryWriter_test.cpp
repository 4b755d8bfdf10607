/*
 * Runs a history writer against a temporary folder, through a write call that can be made to run
 * out of room, and checks the pane's file, lastError() and the log. Batches go through the
 * writer's queue and carry their own time, so a test moves the clock on without waiting. The disk
 * starts with no limit; a test lowers `room` to make writes fail and raises it to let them through
 * again. The last test uses no writer and checks which fields of a context count as a change of
 * place.
 */
#include "terminal/history/TerminalHistoryWriter.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/LogCapture.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;

// A file that can't be opened reads as an empty string, so a test has to check for that before it
// compares contents.
std::string contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// 2026-03-10 09:00:00 in Berlin, and seconds after it.
Date morning(double seconds = 0) { return Date::fromSecondsSince1970(1'773'129'600 + seconds); }

// A disk that takes `room` more bytes, then is full: the write that
// crosses it is cut short, the next one fails.
struct FillingDisk {
  // Atomic, since the test's thread sets it while the write call lowers it on the writer's queue.
  std::atomic<std::int64_t> room{std::numeric_limits<std::int64_t>::max()};

  HistoryWriteCall call() {
    return [this](int fd, const void* bytes, std::size_t count) -> ssize_t {
      const std::int64_t left = room.load();
      if (left <= 0) {
        errno = ENOSPC;
        return -1;
      }
      // With 100 left, a write of 24,300 bytes puts down 100 and returns 100; `room` is then 0 and
      // the next call fails with ENOSPC.
      const ssize_t written = ::write(fd, bytes, std::min<std::size_t>(count, static_cast<std::size_t>(left)));
      // A failed write returns -1, and subtracting that would add room.
      if (written > 0) room -= written;
      return written;
    };
  }
};

class TerminalHistoryWriterTest : public ::testing::Test {
 protected:
  std::filesystem::path fileOf(const UUID& pane) const { return folder.path() / "2026-03-10" / (pane.string() + ".log"); }

  // Waits for the batch to run on the queue, so the file and the error can be read right after.
  void append(const UUID& pane, const std::string& bytes, Date now) {
    writer.queue().sync([&] { writer.append(pane, bytes, 0, std::nullopt, now); });
  }

  // The folder and the disk come before the writer, whose callbacks use both: members end in
  // reverse order, and the writer's queue still runs its jobs while it ends.
  testing::TemporaryFolder folder;
  FillingDisk disk;
  TerminalHistoryWriter writer{[this] { return folder.path(); }, "Europe/Berlin", disk.call()};
};

// A line is 81 bytes with its newline, so 300 lines make 24,300.
std::string lines(char letter, int count) {
  std::string all;
  for (int index = 0; index < count; ++index) all += std::string(80, letter) + "\n";
  return all;
}

TEST_F(TerminalHistoryWriterTest, ABatchThatDoesNotFitIsTakenBackWhole) {
  testing::LogCapture log;
  const UUID pane;
  append(pane, lines('a', 300), morning());
  const std::string before = contents(fileOf(pane));
  ASSERT_FALSE(before.empty());

  disk.room = 100;
  append(pane, lines('b', 300), morning(3));
  EXPECT_EQ(contents(fileOf(pane)), before);
  EXPECT_EQ(writer.lastError(), "Couldn't write terminal history: No space left on device");

  // Three equal failures, at 3, 33 and 64 seconds, give two log lines: a repeat is held back for a
  // time, not for good.
  append(pane, lines('c', 300), morning(33));
  append(pane, lines('d', 300), morning(64));
  EXPECT_THAT(log.lines(), ElementsAre("error (TerminalHistory): Couldn't write terminal history: No space left on device",
                                       "error (TerminalHistory): Couldn't write terminal history: No space left on device"));

  disk.room = std::numeric_limits<std::int64_t>::max();
  append(pane, lines('e', 300), morning(65));
  const std::string after = contents(fileOf(pane));
  EXPECT_TRUE(after.starts_with(before));
  // Four batches were appended since `before`, but the file has grown by the size of one: what
  // failed isn't written later.
  EXPECT_EQ(after.size(), before.size() + 300 * 81);
  EXPECT_EQ(after.substr(after.size() - 81), std::string(80, 'e') + "\n");
}

TEST_F(TerminalHistoryWriterTest, ErrorsOfEachPaneReachTheLogOnTheirOwn) {
  testing::LogCapture log;
  const UUID first;
  const UUID second;
  append(first, "x\n", morning());
  append(second, "y\n", morning());
  disk.room = 0;
  // Six equal failures within nine seconds, three per pane. Two lines show that the last logged
  // error is kept per pane; one kept for the whole writer would give a single line.
  for (const double seconds : {3.0, 6.0, 9.0}) {
    append(first, lines('a', 300), morning(seconds));
    append(second, lines('b', 300), morning(seconds));
  }
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(TerminalHistoryWriterTest, LastErrorCanBeReadWhileTheQueueWrites) {
  disk.room = 0;
  const UUID pane;
  std::atomic<bool> done = false;
  std::thread reader([&] {
    while (!done) (void)writer.lastError();
  });
  for (int batch = 0; batch < 50; ++batch) {
    writer.queue().async([this, pane, batch] { writer.append(pane, lines('a', 300), 0, std::nullopt, morning(batch)); });
  }
  // Returns only after the fifty queued batches have run, so the reader keeps going through all of
  // them.
  writer.flushAllNow(morning(60));
  done = true;
  reader.join();
  EXPECT_TRUE(writer.lastError().has_value());
}

TEST(TerminalHistoryContextTest, OnlyProjectTabAndFolderArePlaces) {
  const UUID pane;
  const TerminalHistoryContext base = TerminalHistoryContext::fallback(pane);
  EXPECT_EQ(base.host, TerminalHistoryContext::hostName());
  EXPECT_FALSE(base.host.empty());

  TerminalHistoryContext titled = base;
  titled.paneTitle = "zsh";
  titled.tabTitle = "work";
  titled.projectName = "Site";
  titled.projectFolder = "/src";
  titled.host = "elsewhere";
  EXPECT_FALSE(TerminalHistoryContext::placeDiffers(base, titled));
  EXPECT_NE(base, titled);

  // Compared both ways round, since a change of place must not depend on which context came first.
  const auto moved = [&](auto change) {
    TerminalHistoryContext other = base;
    change(other);
    return TerminalHistoryContext::placeDiffers(base, other) && TerminalHistoryContext::placeDiffers(other, base);
  };
  EXPECT_TRUE(moved([](TerminalHistoryContext& c) { c.projectId = UUID(); }));
  EXPECT_TRUE(moved([](TerminalHistoryContext& c) { c.tabId = UUID(); }));
  EXPECT_TRUE(moved([](TerminalHistoryContext& c) { c.directory = ""; }));
}

}  // namespace
}  // namespace vorlix
