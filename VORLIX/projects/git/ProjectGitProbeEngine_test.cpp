#include "projects/git/ProjectGitProbeEngine.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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
  std::int64_t nanoseconds = 0;
  bool starts = false;
  std::string folder;
};

// A git that stays a while and logs its start and end; it prints nothing,
// so no probe finds a snapshot.
fs::path slowGit(const fs::path& root) {
  const fs::path path = root / "slow-git";
  const std::string log = (root / "runs").string();
  writeFile(path, "#!/bin/sh\necho \"start $(date +%s%N) $4\" >> '" + log + "'\nsleep 0.2\necho \"end $(date +%s%N) $4\" >> '" +
                      log + "'\n");
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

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
    fs::create_directories(folder / ".git");
    probes.push_back({ProjectGitProbeTarget::project(UUID()), folder.string(), false, {}});
  }
  return probes;
}

Task<void> runBatch(std::vector<ProjectGitProbe> probes, std::string gitPath,
                    std::vector<ProjectGitProbeResult>& results, int& running, LoopMainQueue& queue) {
  results = co_await run(std::move(probes), std::move(gitPath));
  if (--running == 0) queue.stop();
}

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
  EXPECT_TRUE(std::all_of(firstResults.begin(), firstResults.end(),
                          [](const ProjectGitProbeResult& result) { return !result.snapshot; }));

  int alive = 0;
  int mostAlive = 0;
  std::int64_t lastFirstEnd = 0;
  std::int64_t firstSecondStart = INT64_MAX;
  const std::vector<Event> runs = events(root.path());
  ASSERT_EQ(runs.size(), 2 * (first.size() + second.size()));
  for (const Event& event : runs) {
    alive += event.starts ? 1 : -1;
    mostAlive = std::max(mostAlive, alive);
    const bool ofFirst = fs::path(event.folder).filename().string().starts_with("first-");
    if (ofFirst && !event.starts) lastFirstEnd = event.nanoseconds;
    if (!ofFirst && event.starts) firstSecondStart = std::min(firstSecondStart, event.nanoseconds);
  }
  EXPECT_EQ(mostAlive, 4);
  EXPECT_GT(firstSecondStart, lastFirstEnd);
}

}  // namespace
}  // namespace vorlix::ProjectGitProbeEngine
