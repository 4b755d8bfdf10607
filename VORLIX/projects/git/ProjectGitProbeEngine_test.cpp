/*
 * Checks the engine's limits and its cancellation with real processes: shell scripts stand in for
 * git and append a timestamped line to a log when they start and when they end. The tests start
 * two batches as coroutines on a loop, run it until both callers have been resumed, and then read
 * the log to see which runs overlapped. The limits are thus judged from what the processes did,
 * not from the engine's own state.
 */
#include "projects/git/ProjectGitProbeEngine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/LoopMainQueue.h"
#include "base/Task.h"
#include "base/TaskContext.h"
#include "base/UUID.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix::ProjectGitProbeEngine {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;
using testing::writeFile;

// When one run of the fake git began or ended, and for which folder.
struct Event {
  // Nanoseconds since the epoch, as the script's `date +%s%N` prints them.
  std::int64_t nanoseconds = 0;
  bool starts = false;
  std::string folder;
};

// A git that stays a while and logs its start and end; it prints nothing,
// so no probe finds a snapshot.
fs::path slowGit(const fs::path& root) {
  // The script logs its fourth argument as the folder, so the tests depend on where the probe puts
  // the folder among git's arguments.
  const fs::path path = root / "slow-git";
  const std::string log = (root / "runs").string();
  writeFile(path, "#!/bin/sh\necho \"start $(date +%s%N) $4\" >> '" + log + "'\nsleep 0.2\necho \"end $(date +%s%N) $4\" >> '" +
                      log + "'\n");
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

// Forwards to a loop, counting what reaches it from any thread.
class CountedQueue final : public MainQueue {
 public:
  explicit CountedQueue(LoopMainQueue& loop) : loop_(loop) {}

  // Counted before it is forwarded, and atomically, since the batch's end may post from another
  // thread. Timers are not counted.
  void post(std::function<void()> fn) override {
    ++posts;
    loop_.post(std::move(fn));
  }
  TimerId startTimer(std::chrono::nanoseconds interval, bool repeating, std::function<void()> fn) override {
    return loop_.startTimer(interval, repeating, std::move(fn));
  }
  void cancel(TimerId timer) override { loop_.cancel(timer); }
  WatchId watchFd(int fd, FdEvents events, std::function<void(FdEvents)> fn) override {
    return loop_.watchFd(fd, events, std::move(fn));
  }
  void unwatch(WatchId watch) override { loop_.unwatch(watch); }
  std::chrono::steady_clock::time_point now() const override { return loop_.now(); }
  std::chrono::system_clock::time_point wallNow() const override { return loop_.wallNow(); }

  std::atomic<int> posts{0};

 private:
  LoopMainQueue& loop_;
};

// Gives an empty list while no script has written yet. The lines are sorted because each script
// reads the clock before it appends, so two scripts at work together may write in the opposite
// order of their times.
std::vector<Event> events(const fs::path& root) {
  std::vector<Event> found;
  std::ifstream file(root / "runs");
  for (std::string line; std::getline(file, line);) {
    std::istringstream words(line);
    std::string kind;
    Event event;
    words >> kind >> event.nanoseconds >> event.folder;
    event.starts = kind == "start";
    found.push_back(event);
  }
  std::sort(found.begin(), found.end(), [](const Event& a, const Event& b) { return a.nanoseconds < b.nanoseconds; });
  return found;
}

// Folders that look like repositories, each with its own probe.
std::vector<ProjectGitProbe> probesIn(const fs::path& root, const std::string& prefix, int count) {
  std::vector<ProjectGitProbe> probes;
  for (int index = 0; index < count; ++index) {
    const fs::path folder = root / (prefix + std::to_string(index));
    // An empty ".git" folder is enough for the probe to take the folder for a repository and start
    // the script.
    fs::create_directories(folder / ".git");
    probes.push_back({ProjectGitProbeTarget::project(UUID()), folder.string(), false, {}});
  }
  return probes;
}

// The results and the counter are the test's own variables, so the test must outlast both
// coroutines. The counter can be a plain int because both callers resume on the loop; the last one
// to finish stops it.
Task<void> runBatch(std::vector<ProjectGitProbe> probes, std::string gitPath,
                    std::vector<ProjectGitProbeResult>& results, int& running, LoopMainQueue& queue) {
  results = co_await run(std::move(probes), std::move(gitPath));
  if (--running == 0) queue.stop();
}

// Ten probes against four permits force the first batch to wait for permits, and the second batch
// has to wait for the whole of the first.
TEST(ProjectGitProbeEngineTest, RunsAtMostFourProbesAtOnceAndOneBatchAtATime) {
  const TemporaryFolder root;
  const fs::path git = slowGit(root.path());
  const std::vector<ProjectGitProbe> first = probesIn(root.path(), "first-", 10);
  const std::vector<ProjectGitProbe> second = probesIn(root.path(), "second-", 3);

  LoopMainQueue queue;
  const TaskContext context(queue);
  std::vector<ProjectGitProbeResult> firstResults;
  std::vector<ProjectGitProbeResult> secondResults;
  int running = 2;
  (void)spawn(runBatch(first, git.string(), firstResults, running, queue), context);
  (void)spawn(runBatch(second, git.string(), secondResults, running, queue), context);
  queue.run();

  ASSERT_EQ(firstResults.size(), first.size());
  ASSERT_EQ(secondResults.size(), second.size());
  for (const ProjectGitProbe& probe : first) {
    EXPECT_EQ(std::count_if(firstResults.begin(), firstResults.end(),
                            [&](const ProjectGitProbeResult& result) { return result.target == probe.target; }),
              1);
  }
  // The script prints nothing, so a result without a snapshot is the expected outcome here and not
  // a failure.
  EXPECT_TRUE(std::all_of(firstResults.begin(), firstResults.end(),
                          [](const ProjectGitProbeResult& result) { return !result.snapshot; }));

  int alive = 0;
  int mostAlive = 0;
  std::int64_t lastFirstEnd = 0;
  std::int64_t firstSecondStart = INT64_MAX;
  const std::vector<Event> runs = events(root.path());
  // One start and one end for each of the 13 probes, 26 lines in all; a missing line would distort
  // the running count below.
  ASSERT_EQ(runs.size(), 2 * (first.size() + second.size()));
  for (const Event& event : runs) {
    // Replays the log in order of time: start, start, end gives 1, 2, 1 and a peak of 2.
    alive += event.starts ? 1 : -1;
    mostAlive = std::max(mostAlive, alive);
    const bool ofFirst = fs::path(event.folder).filename().string().starts_with("first-");
    // The events are sorted, so the last assignment leaves the latest end.
    if (ofFirst && !event.starts) lastFirstEnd = event.nanoseconds;
    if (!ofFirst && event.starts) firstSecondStart = std::min(firstSecondStart, event.nanoseconds);
  }
  // Exactly four and not merely at most four: the 0.2 second sleep makes the runs overlap, so a
  // lower peak would mean that the permits are not used to the full.
  EXPECT_EQ(mostAlive, 4);
  EXPECT_GT(firstSecondStart, lastFirstEnd);
}

// The application quits while git runs: its batches are cancelled, their
// callers go on at once with nothing, the batch queued behind runs no git,
// and the running one's end reaches no queue.
TEST(ProjectGitProbeEngineTest, ACancelledBatchAnswersNothingAtOnceAndItsEndPostsNothing) {
  const TemporaryFolder root;
  const fs::path git = root.path() / "slower-git";
  const std::string log = (root.path() / "runs").string();
  writeFile(git, "#!/bin/sh\necho \"start $(date +%s%N) $4\" >> '" + log + "'\nsleep 1\necho \"end $(date +%s%N) $4\" >> '" +
                     log + "'\n");
  fs::permissions(git, fs::perms::owner_all);
  // Four probes fit the four permits, so they all start together and four ends are due later.
  const std::vector<ProjectGitProbe> running = probesIn(root.path(), "first-", 4);
  const std::vector<ProjectGitProbe> queued = probesIn(root.path(), "second-", 2);

  LoopMainQueue loop;
  // The contexts post through the counting queue, while the coroutines stop the loop beneath it.
  CountedQueue queue(loop);
  const TaskContext first(queue);
  const TaskContext second(queue);
  std::vector<ProjectGitProbeResult> firstResults;
  std::vector<ProjectGitProbeResult> secondResults;
  int unfinished = 2;
  (void)spawn(runBatch(running, git.string(), firstResults, unfinished, loop), first);
  (void)spawn(runBatch(queued, git.string(), secondResults, unfinished, loop), second);
  (void)loop.postAfter(std::chrono::milliseconds(200), [&] {
    // After 200 milliseconds the first batch's scripts are still in their one second sleep and the
    // second batch waits behind them on the coordinator.
    first.cancel();
    second.cancel();
  });
  loop.run();
  const auto ends = [&] {
    return std::ranges::count_if(events(root.path()), [](const Event& event) { return !event.starts; });
  };
  // No end in the log yet shows that both callers were resumed while the scripts were still
  // asleep.
  EXPECT_EQ(ends(), 0) << "the callers waited for git";
  EXPECT_TRUE(firstResults.empty());
  EXPECT_TRUE(secondResults.empty());

  const int postsAtQuit = queue.posts;
  // Waits at most 100 times 50 milliseconds, 5 seconds, for the scripts that the cancellation left
  // running.
  for (int wait = 0; wait < 100 && ends() < 4; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(ends(), 4);
  // The coordinator's last steps after git's end.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Equal counts mean that the first batch ended without posting anything to its caller's queue.
  EXPECT_EQ(queue.posts, postsAtQuit);
  const std::vector<Event> runs = events(root.path());
  EXPECT_TRUE(std::ranges::none_of(runs, [](const Event& event) {
    return fs::path(event.folder).filename().string().starts_with("second-");
  }));
}

}  // namespace
}  // namespace vorlix::ProjectGitProbeEngine
