/*
 * Drives the whole watcher with its real thread, a real repository and a main queue that the test
 * runs by hand. WatchedRepository returns from its constructor once a first change has come
 * through and its reports are cleared, so the tests start with watches in place. Reports run only
 * inside runUntilIdle(), on the test's own thread.
 */
#include "projects/git/GitMetadataWatcher.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/UUID.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ManualMainQueue;
using testing::TemporaryFolder;
using testing::writeFile;

constexpr double latency = 0.4;

struct WatchedRepository {
  WatchedRepository() {
    const std::string command = "GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 /usr/bin/git init -q -b main '" +
                                repository.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    watcher = std::make_unique<GitMetadataWatcher>(
        [this](std::set<UUID> changed) {
          reports.push_back(std::move(changed));
          threads.insert(std::this_thread::get_id());
        },
        latency);
    watcher->update({{owner, {repository.string()}}});
    // The watches are in place once a change gets through.
    for (int attempt = 0; attempt < 20 && reports.empty(); ++attempt) {
      writeFile(metadata() / "description", "sentinel\n");
      if (queue.waitForPost(700ms)) queue.runUntilIdle();
    }
    EXPECT_FALSE(reports.empty());
    settle();
    reports.clear();
  }

  fs::path metadata() const { return repository / ".git"; }

  // Waits out a batch still held, and runs what it posts.
  void settle() {
    // Twice the latency, 0.8 s, lets a batch begun just before still reach its deadline and be
    // posted.
    std::this_thread::sleep_for(std::chrono::duration<double>(latency * 2));
    queue.runUntilIdle();
  }

  ManualMainQueue queue;
  TemporaryFolder root;
  const fs::path repository = root.path() / "repo";
  const UUID owner;
  std::vector<std::set<UUID>> reports;
  std::set<std::thread::id> threads;
  // Declared last and so destroyed first: its thread has ended before the queue and the folder go.
  std::unique_ptr<GitMetadataWatcher> watcher;
};

TEST(GitMetadataWatcherTest, ABurstOfChangesGivesOneReportOnTheMainThread) {
  WatchedRepository watched;
  writeFile(watched.metadata() / "HEAD", "ref: refs/heads/main\n");
  std::this_thread::sleep_for(100ms);
  writeFile(watched.metadata() / "refs" / "heads" / "main.lock", "0\n");
  std::this_thread::sleep_for(100ms);
  // The third write comes about 200 ms after the first, inside the 400 ms the batch is held.
  writeFile(watched.metadata() / "index", "");
  ASSERT_TRUE(watched.queue.waitForPost(5s));
  // Gives a wrongly split burst time to deliver its second report, which the comparison would then
  // show.
  watched.settle();
  EXPECT_EQ(watched.reports, std::vector<std::set<UUID>>{{watched.owner}});
  EXPECT_EQ(watched.threads, std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST(GitMetadataWatcherTest, NoReportRunsOnceTheWatcherIsGone) {
  WatchedRepository watched;
  writeFile(watched.metadata() / "HEAD", "ref: refs/heads/main\n");
  // The report is now posted but has not run, which is the moment to destroy the watcher.
  ASSERT_TRUE(watched.queue.waitForPost(5s));
  watched.watcher.reset();
  watched.queue.runUntilIdle();
  EXPECT_EQ(watched.reports, std::vector<std::set<UUID>>{});
}

}  // namespace
}  // namespace vorlix
