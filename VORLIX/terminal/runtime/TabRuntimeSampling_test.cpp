/*
 * Checks the sampling arithmetic and the description of a pane without running a whole pass.
 * Percentages and environment labels are tried as plain functions over tables of cases. A pane's
 * tree is then sampled directly on the test thread from a recorded process table, with the
 * foreground group handed in as a map. Last, finished results are given to a registry, to see that
 * they reach the right runtime and that two of them in a row make a percentage.
 */
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "bridge/SurfaceViewModel.h"
#include "platform/testing/RecordedProcessTable.h"
#include "terminal/runtime/TabRuntimeRegistry.h"
#include "terminal/testing/TerminalWindows.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using Entry = testing::RecordedProcessTable::Entry;
using SamplePoint = TabRuntime::SamplePoint;

// The start time is 1'000 plus the pid, so an expected value tells which process it came from:
// 1'200 belongs to pid 200. Environment entries are written as `NAME=value`.
Entry process(std::int32_t pid, std::int32_t ppid, std::string name, std::uint64_t cpuNs, std::uint64_t rss,
              std::vector<std::string> arguments = {}, std::vector<std::string> environment = {}) {
  return {.pid = pid,
          .ppid = ppid,
          .task = TaskInfo{.ppid = ppid, .command = std::move(name), .cpuTimeNs = cpuNs, .residentBytes = rss,
                           .startTime = 1'000 + pid},
          .arguments = ArgumentArea{.arguments = std::move(arguments), .environment = std::move(environment)}};
}

TEST(TabRuntimeSampling, CpuIsTheShareOfOneCoreBetweenTwoSamples) {
  const auto start = std::chrono::steady_clock::time_point(100s);
  const SamplePoint before{.time = start, .cpuNs = 5'000'000'000};
  // From the sample at 5 s of CPU, 3 s more within 1.5 s is 200, and 15 s more would be 1000 and
  // is cut to 999. Half a second within 2 s is 25. A smaller total or an unchanged clock gives 0,
  // not a negative number or a division by zero.
  const struct {
    const char* name;
    std::optional<SamplePoint> previous;
    SamplePoint current;
    double percent;
  } cases[] = {
      {"first sample", std::nullopt, {start, 9'000'000'000}, 0},
      {"two cores busy", before, {start + 1500ms, 8'000'000'000}, 200},
      {"more than 999", before, {start + 1500ms, 20'000'000'000}, 999},
      {"a shrunk total", before, {start + 1500ms, 1'000'000'000}, 0},
      {"no time passed", before, {start, 8'000'000'000}, 0},
      {"a quarter of a core", before, {start + 2s, 5'500'000'000}, 25},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(TabRuntimeRegistry::cpuPercent(c.previous, c.current), c.percent) << c.name;
  }
}

TEST(TabRuntimeSampling, TheLabelComesFromTheFirstVariableSet) {
  using Environment = std::map<std::string, std::string>;
  // Several rows set two variables to fix the precedence, and an empty conda name falls through to
  // the virtual environment. Variables without a rule, such as `CONDA_PREFIX`, give no label.
  const struct {
    Environment environment;
    std::optional<std::string> label;
  } cases[] = {
      {{{"VIRTUAL_ENV", "/a/b/env"}}, "venv:env"},
      {{{"VIRTUAL_ENV", "/a/b/env"}, {"CONDA_DEFAULT_ENV", ""}}, "venv:env"},
      {{{"VIRTUAL_ENV", "/a/b/env"}, {"CONDA_DEFAULT_ENV", "base"}}, "conda:base"},
      {{{"PYENV_VERSION", "3.12"}, {"RBENV_VERSION", "3.3"}}, "py:3.12"},
      {{{"RBENV_VERSION", "3.3"}, {"NODE_VERSION", "20"}}, "rb:3.3"},
      {{{"NODE_VERSION", "20"}}, "node:20"},
      {{{"CONDA_PREFIX", "/opt/conda"}, {"NVM_BIN", "/n"}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TabRuntimeRegistry::venvLabel(&c.environment), c.label);
  EXPECT_EQ(TabRuntimeRegistry::venvLabel(nullptr), std::nullopt);
}

class PaneSamplingTest : public ::testing::Test {
 protected:
  // Stands in for the parts of a pass that come before the workers. The model can be null because
  // the group is taken from the map and not from a terminal; leaving `group` empty leaves the pane
  // out of that map.
  TabRuntimeRegistry::Sampled sampled(std::optional<std::int32_t> group, std::optional<std::string> pwd = {}) {
    const TabRuntimeRegistry::Snap snap{.surfaceId = id, .shellPid = 100, .model = nullptr, .pwd = std::move(pwd)};
    std::map<UUID, std::int32_t> foreground;
    if (group) foreground[id] = *group;
    return registry.samplePane(snap, foreground, ProcessSampler::childrenByParent(table.listProcesses()));
  }

  testing::ManualMainQueue queue;
  // The shell with a virtual environment, vim without one under it, a
  // job that has ended since the table was read, and a stranger.
  testing::RecordedProcessTable table{{
      process(100, 1, "bash", 1'000, 4 << 20, {"/bin/bash", "-l"}, {"VIRTUAL_ENV=/a/b/env"}),
      process(200, 100, "vim", 20'000, 8 << 20, {"/usr/bin/vim", "notes.txt"}),
      process(300, 200, "sh", 300, 1 << 20, {"sh"}, {"CONDA_DEFAULT_ENV=base", "VIRTUAL_ENV=/x/y"}),
      {.pid = 400, .ppid = 100},
      process(900, 1, "top", 5, 5, {"top"}),
  }};
  // Declared after the table it points to, so that it is destroyed before it.
  TabRuntimeRegistry registry{{.processes = &table}};
  UUID id;
};

TEST_F(PaneSamplingTest, TheTreeIsSummedAndTheForegroundLeaderDescribed) {
  const TabRuntimeRegistry::Sampled result = sampled(200);
  // 1'000 + 20'000 + 300 from the shell, vim and the job below it. Process 400 has no task to read
  // and 900 is not under the shell, so neither counts; the memory is 4 + 8 + 1 MiB in the same
  // way.
  EXPECT_EQ(result.cpuTotalNs, 21'300u);
  EXPECT_EQ(result.update.rss, 13u << 20);
  // Left at 0 here, since a share needs an earlier sample; `applySample` fills it in.
  EXPECT_EQ(result.update.cpuPercent, 0);
  EXPECT_EQ(result.update.foregroundPid, 200);
  EXPECT_EQ(result.update.foregroundCommand, "vim");
  // The program's path is cut to its name, and the other arguments stay as they are.
  EXPECT_EQ(result.update.foregroundArgv, "vim notes.txt");
  EXPECT_EQ(result.update.foregroundStartTime, 1'200);
  // Its shell's environment is not vim's.
  EXPECT_EQ(result.update.venvLabel, std::nullopt);
  EXPECT_EQ(result.update.gitBranch, std::nullopt);
}

TEST_F(PaneSamplingTest, TheForegroundGroupDecidesWhatIsDescribed) {
  // A group outside the tree or already ended keeps its pid but has no command, start time or
  // label, as those come only from a process sampled in the tree.
  const struct {
    const char* name;
    std::optional<std::int32_t> group;
    TabRuntimeUpdate expected;
  } cases[] = {
      {"at the prompt", 100,
       {.foregroundPid = 100, .foregroundCommand = "bash", .foregroundArgv = "bash -l", .foregroundStartTime = 1'100,
        .venvLabel = "venv:env"}},
      {"a leader outside the tree", 900, {.foregroundPid = 900}},
      {"a leader that ended", 400, {.foregroundPid = 400}},
      {"a group not read", std::nullopt, {}},
      {"conda wins", 300,
       {.foregroundPid = 300, .foregroundCommand = "sh", .foregroundArgv = "sh", .foregroundStartTime = 1'300,
        .venvLabel = "conda:base"}},
  };
  for (const auto& c : cases) {
    TabRuntimeUpdate update = sampled(c.group).update;
    // The memory sum covers the whole tree and is the same whatever the group, so it is taken out
    // of the comparison.
    update.rss = 0;
    EXPECT_EQ(update, c.expected) << c.name;
  }
}

TEST(TabRuntimeSampling, APaneGoneDuringThePassIsSkippedAndTheOthersApplied) {
  testing::TerminalWindows windows;
  TabRuntimeRegistry registry{{.foregroundGroup = [](nimbrel_surface_t) { return 100; }}};
  const std::shared_ptr<SurfaceViewModel> pane = windows.pane();
  const std::shared_ptr<TabRuntime> runtime = registry.runtime(pane);
  ASSERT_NE(runtime, nullptr);
  const TabRuntimeUpdate busy{.rss = 3 << 20, .foregroundPid = 200, .foregroundCommand = "make"};
  // The result with an unknown id comes first, so the test also shows that skipping it does not
  // end the loop.
  registry.applySamples({{.surfaceId = UUID(), .update = busy, .cpuTotalNs = 1},
                         {.surfaceId = pane->id, .update = busy, .cpuTotalNs = 1'000'000'000}});
  EXPECT_EQ(runtime->foregroundCommand.get(), "make");
  // The first sample sets only the starting point for the next one.
  EXPECT_EQ(runtime->stats.cpuPercent.get(), 0);
  ASSERT_TRUE(runtime->lastSamplePoint);
  EXPECT_EQ(runtime->lastSamplePoint->cpuNs, 1'000'000'000u);

  // Short of the first tick, so that no pass of the registry's own runs.
  windows.queue.advance(1s);
  registry.applySamples({{.surfaceId = pane->id, .update = busy, .cpuTotalNs = 1'500'000'000}});
  // 0.5 s of CPU more, over the 1 s the clock was advanced.
  EXPECT_EQ(runtime->stats.cpuPercent.get(), 50);
}

}  // namespace
}  // namespace vorlix
