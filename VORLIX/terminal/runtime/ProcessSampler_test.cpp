/*
 * Covers the sampler in two ways: the argument parser and the tree walks are fed plain values,
 * while samples and the walk below roots read a recorded process table. The tables hold loops,
 * unreadable processes and roots below 1, so that the walks are shown to end and the failures to
 * come back as empty results.
 */
#include "terminal/runtime/ProcessSampler.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/testing/RecordedProcessTable.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using Entry = testing::RecordedProcessTable::Entry;

// Builds a task with fixed figures, so that an expected sample differs only in parent and command.
TaskInfo task(std::int32_t ppid, std::string command) {
  return TaskInfo{.ppid = ppid, .command = std::move(command), .cpuTimeNs = 30'000'000, .residentBytes = 4096,
                  .startTime = 1'700'000'000};
}

TEST(ProcessSampler, TheArgumentAreaGivesTheTextAndTheKeptVariables) {
  // At 300 characters it passes the limit by itself. With "echo " taking 5 of the 256, 251 of its
  // characters remain.
  const std::string long_argument(300, 'x');
  const struct {
    const char* name;
    ArgumentArea area;
    ProcessSampler::ArgumentsAndEnvironment expected;
  } cases[] = {
      {"the program cut to its last path component",
       {{"/opt/homebrew/bin/node", "server.js", "--port", "8000"}, {}},
       {"node server.js --port 8000", {}}},
      {"a program without a path", {{"sleep", "1000"}, {}}, {"sleep 1000", {}}},
      {"only the program's slashes go", {{"./run", "a/b/c"}, {}}, {"run a/b/c", {}}},
      {"an empty argument keeps its blank", {{"printf", "", "x"}, {}}, {"printf  x", {}}},
      {"over 256 characters cut to 256", {{"echo", long_argument}, {}}, {"echo " + long_argument.substr(0, 251), {}}},
      {"no arguments: no text", {{}, {"VIRTUAL_ENV=/v"}}, {std::nullopt, {{"VIRTUAL_ENV", "/v"}}}},
      {"only the eight names kept",
       {{"python"}, {"PATH=/usr/bin", "VIRTUAL_ENV=/home/u/.venv", "HOME=/home/u"}},
       {"python", {{"VIRTUAL_ENV", "/home/u/.venv"}}}},
      {"an empty value stays", {{"node"}, {"NODE_VERSION="}}, {"node", {{"NODE_VERSION", ""}}}},
      {"a string without = skipped, the rest read",
       {{"ruby"}, {"garbage", "RBENV_VERSION=3.2", "CONDA_PREFIX=/c"}},
       {"ruby", {{"RBENV_VERSION", "3.2"}, {"CONDA_PREFIX", "/c"}}}},
      {"split at the first =", {{"x"}, {"PYENV_VERSION=a=b"}}, {"x", {{"PYENV_VERSION", "a=b"}}}},
      {"a later string wins", {{"x"}, {"ASDF_DIR=/one", "ASDF_DIR=/two"}}, {"x", {{"ASDF_DIR", "/two"}}}},
      {"every name of the eight",
       {{"x"},
        {"VIRTUAL_ENV=1", "CONDA_PREFIX=2", "CONDA_DEFAULT_ENV=3", "PYENV_VERSION=4", "NODE_VERSION=5", "NVM_BIN=6",
         "ASDF_DIR=7", "RBENV_VERSION=8", "virtual_env=9"}},
       {"x",
        {{"VIRTUAL_ENV", "1"}, {"CONDA_PREFIX", "2"}, {"CONDA_DEFAULT_ENV", "3"}, {"PYENV_VERSION", "4"},
         {"NODE_VERSION", "5"}, {"NVM_BIN", "6"}, {"ASDF_DIR", "7"}, {"RBENV_VERSION", "8"}}}},
  };
  // Comparing the whole result also shows what must be absent, such as PATH, or the lower-case
  // virtual_env, since names match by exact case.
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(ProcessSampler::parseArgumentArea(test.area), test.expected);
  }
}

TEST(ProcessSampler, TheCutCountsCharactersAndNeverSplitsOne) {
  // "é" is two bytes: 256 of them are 512 bytes.
  std::string accents;
  // The two bytes are one character in UTF-8, so a cut that counted bytes would end after about
  // half as many accents as one that counts characters.
  for (int i = 0; i < 300; ++i) accents += "\xC3\xA9";
  const ArgumentArea area{{"/bin/echo", accents}, {}};
  const std::optional<std::string> text = ProcessSampler::parseArgumentArea(area).argvString;
  ASSERT_TRUE(text);
  // "echo " is 5 characters and 251 accents fill the rest: 256 characters in 507 bytes.
  EXPECT_EQ(*text, "echo " + accents.substr(0, 251 * 2));
}

TEST(ProcessSampler, ASampleReadsTheTaskAndOnlyWhenAskedTheArguments) {
  // The three processes fail at different depths: 10 can be read in full, 11 has a task but no
  // argument area, and 12 is listed without a task.
  const testing::RecordedProcessTable table({
      {.pid = 10, .ppid = 1, .task = task(1, "zsh"), .arguments = ArgumentArea{{"-zsh"}, {"VIRTUAL_ENV=/v"}}},
      {.pid = 11, .ppid = 10, .task = task(10, "sleep"), .arguments = std::nullopt},
      {.pid = 12, .ppid = 10, .task = std::nullopt, .arguments = std::nullopt},
  });
  const ProcessSampler sampler(table);
  const ProcessSampler::Sample bare{.pid = 10, .ppid = 1, .cpuTimeNs = 30'000'000, .rss = 4096, .command = "zsh",
                                    .argvString = std::nullopt, .environment = {}, .startTime = 1'700'000'000};
  // Process 10 has arguments on record, so their absence here shows that the flag decides, not the
  // table.
  EXPECT_EQ(sampler.sample(10, false), bare);
  ProcessSampler::Sample full = bare;
  // The leading dash of a login shell's name stays, as only text up to a slash is cut.
  full.argvString = "-zsh";
  full.environment = {{"VIRTUAL_ENV", "/v"}};
  EXPECT_EQ(sampler.sample(10, true), full);
  // An unreadable argument area: the sample stands without them.
  const std::optional<ProcessSampler::Sample> unreadable = sampler.sample(11, true);
  ASSERT_TRUE(unreadable);
  EXPECT_EQ(unreadable->command, "sleep");
  EXPECT_EQ(unreadable->argvString, std::nullopt);
  EXPECT_THAT(unreadable->environment, IsEmpty());
  // Without a sample to carry the failure, an unreadable area gives the same empty value as a
  // process that cannot be opened.
  EXPECT_EQ(sampler.argumentsAndEnvironment(11), ProcessSampler::ArgumentsAndEnvironment{});
  // Vanished, or never there.
  EXPECT_EQ(sampler.sample(12, true), std::nullopt);
  EXPECT_EQ(sampler.sample(99, false), std::nullopt);
}

TEST(ProcessSampler, DescendantsWalkTheTreeAndEndOnLoops) {
  // Pid 0 is its own parent, and 7 and 8 are each other's parent; the rest is a proper tree under
  // 1.
  const ProcessSampler::ProcessList table = {{0, 0},   {1, 0},   {100, 1}, {101, 100}, {102, 100},
                                             {103, 101}, {200, 1}, {7, 8},   {8, 7}};
  const ProcessSampler::ChildrenMap children = ProcessSampler::childrenByParent(table);
  // Siblings keep the order in which the listing gave them.
  EXPECT_THAT(children.at(100), ElementsAre(101, 102));
  EXPECT_THAT(ProcessSampler::descendants(200, children), IsEmpty());
  EXPECT_THAT(ProcessSampler::descendants(100, children), UnorderedElementsAre(101, 102, 103));
  // Last in, first expanded: 200's (none) before 100's.
  EXPECT_THAT(ProcessSampler::descendants(1, children), ElementsAre(100, 200, 101, 102, 103));
  // A self-parented entry and a cycle end the walk; roots below 1 have none.
  EXPECT_THAT(ProcessSampler::descendants(7, children), ElementsAre(8));
  // The map does hold children for 0, namely 0 and 1, so the empty result comes from the check on
  // the root and not from a failed lookup.
  EXPECT_THAT(ProcessSampler::descendants(0, children), IsEmpty());
  EXPECT_THAT(ProcessSampler::descendants(-1, children), IsEmpty());
}

// Read process by process, the trees under the roots are the whole table's.
TEST(ProcessSampler, ChildrenBelowTheRootsAreTheWholeTablesBelowThem) {
  std::vector<Entry> entries;
  // Pid 201 is there to give 200 a child. Without it 200 would have no key in the whole table's
  // map either, and its absence at the end would prove nothing.
  for (const auto& [pid, ppid] : std::vector<std::pair<std::int32_t, std::int32_t>>{
           {1, 0}, {100, 1}, {101, 100}, {102, 100}, {103, 101}, {200, 1}, {201, 200}, {7, 8}, {8, 7}}) {
    entries.push_back({.pid = pid, .ppid = ppid, .task = task(ppid, "sh")});
  }
  const testing::RecordedProcessTable table(entries);
  const ProcessSampler sampler(table);
  const ProcessSampler::ChildrenMap whole = ProcessSampler::childrenByParent(sampler.listProcesses());
  // The roots mix a tree, a loop and a 0, which the walk must pass over without reading.
  const ProcessSampler::ChildrenMap below = sampler.childrenBelow({100, 7, 0});
  // Inner pids are compared too, since the map must serve a walk that starts at any process under
  // the roots.
  for (const std::int32_t root : {100, 101, 7, 8}) {
    EXPECT_THAT(ProcessSampler::descendants(root, below),
                ::testing::UnorderedElementsAreArray(ProcessSampler::descendants(root, whole)))
        << root;
  }
  // Guards the loop above, which would also pass if both maps were empty.
  EXPECT_EQ(ProcessSampler::descendants(100, below).size(), 3u);
  // Had the sampler fallen back to the whole table, 200 would be a key here.
  EXPECT_FALSE(below.contains(200)) << "a tree under no root is not read";
}

}  // namespace
}  // namespace vorlix
