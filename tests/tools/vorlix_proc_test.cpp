// vorlix-proc against procps and git: the trees, samples and branches it
// reads from /proc and the folders must be what ps and git report.

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RunCommand.h"
#include "base/testing/StartedProcess.h"
#include "base/testing/TemporaryFolder.h"

namespace {

using nimbrel::tools::testing::CommandOutput;
using nimbrel::tools::testing::runCommand;
using vorlix::testing::StartedProcess;
using vorlix::testing::waitFor;

// Goes in front of a command to run it with user and group 65534. --clear-groups also drops root's
// supplementary groups, which would otherwise still grant access. The blank at the end separates
// it from the command.
constexpr const char* as_nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

// The text in before lands ahead of the quoted program path, so it can be a prefix command such as
// as_nobody.
CommandOutput tool(const std::string& arguments, const std::string& before = "") {
  return runCommand(before + "'" VORLIX_PROC_TOOL "' " + arguments);
}

// One row for each line, one field for each tab-separated cell. getline reports no empty cell
// after a final tab, so "a\tb\t" gives two fields, while an empty cell in the middle is kept.
std::vector<std::vector<std::string>> tabRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    rows.push_back(fields);
  }
  return rows;
}

struct PsProcess {
  int pid;
  int ppid;
  std::string comm;
};

// The table as ps lists it.
std::vector<PsProcess> psTable() {
  std::vector<PsProcess> table;
  // The "=" after each column name suppresses the header, so every line is a process.
  std::istringstream lines(runCommand("ps -e -o pid=,ppid=,comm=").out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    PsProcess process{};
    // std::ws skips the padding before the name, and getline takes the rest of the line because a
    // command name may contain blanks.
    words >> process.pid >> process.ppid >> std::ws;
    std::getline(words, process.comm);
    table.push_back(process);
  }
  return table;
}

// One field of one process with the padding cut from both ends, or an empty string when ps prints
// nothing for that pid. The wait conditions rely on the latter: they can compare the result before
// the process is ready.
std::string ps(int pid, const std::string& field) {
  std::string out = runCommand("ps -o " + field + "= -p " + std::to_string(pid)).out;
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  // When nothing is left, find_first_not_of gives npos, which substr would reject with an
  // exception; the minimum turns it into 0.
  return out.substr(std::min(out.find_first_not_of(' '), out.size()));
}

// The root itself is not counted: the forest of four processes is complete at 3.
std::size_t descendantCount(int root) {
  return tabRows(tool("descendants " + std::to_string(root)).out).size();
}

// A shell with children A and B, A with a child C.
constexpr const char* forest = "sh -c 'sleep 1000; :' & sleep 1000 & wait";

TEST(VorlixProc, TheTreeIsPsBreadthFirstWalk) {
  const StartedProcess shell(forest);
  // The shell starts its children in its own time, so a walk taken at once could miss some. The
  // ":" after the first sleep keeps A a shell with a child C, where a shell may otherwise replace
  // itself with its last command.
  ASSERT_TRUE(waitFor([&] { return descendantCount(shell.pid()) == 3; }));
  // ps's table, walked breadth first in its own order.
  const std::vector<PsProcess> table = psTable();
  std::vector<std::vector<std::string>> expected;
  std::deque<std::pair<int, int>> queue{{shell.pid(), 0}};
  while (!queue.empty()) {
    // The queue yields the shell at depth 0, then A and B at depth 1, then C at depth 2. One pass
    // over the table both records the process taken from the queue and appends its children, so
    // siblings keep the order in which ps lists them.
    const auto [pid, depth] = queue.front();
    queue.pop_front();
    for (const PsProcess& process : table) {
      if (process.pid == pid) expected.push_back({std::to_string(depth), std::to_string(pid), process.comm});
      if (process.ppid == pid) queue.emplace_back(process.pid, depth + 1);
    }
  }
  // Makes sure the expected side is the whole forest before the tool is compared with it.
  ASSERT_EQ(expected.size(), 4u);
  const CommandOutput tree = tool("tree " + std::to_string(shell.pid()));
  ASSERT_EQ(tree.status, 0);
  const std::vector<std::vector<std::string>> rows = tabRows(tree.out);
  ASSERT_EQ(rows.size(), expected.size()) << tree.out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The fields are depth, pid, command name, memory in megabytes and arguments. The first three
    // must match exactly; memory is read at two different moments and may differ by 1.
    ASSERT_EQ(rows[i].size(), 5u) << tree.out;
    EXPECT_EQ(std::vector<std::string>(rows[i].begin(), rows[i].begin() + 3), expected[i]);
    // ps gives rss in units of 1024 bytes, so one more division by 1024 yields megabytes.
    const double ps_mb = std::stod(ps(std::stoi(rows[i][1]), "rss")) / 1024;
    EXPECT_NEAR(std::stod(rows[i][3]), ps_mb, 1.0) << rows[i][1];
  }
  // Row 1 is A, the first child. Its arguments are joined with single blanks and no quotes, so the
  // script's own quotes are gone.
  EXPECT_EQ(rows[1][4], "sh -c sleep 1000; :");
  // list agrees with ps on the parents of the tree's processes.
  std::map<int, int> listed;
  for (const auto& row : tabRows(tool("list").out)) listed[std::stoi(row[0])] = std::stoi(row[1]);
  for (const PsProcess& process : table) {
    if (process.ppid == shell.pid()) {
      // A pid that list left out is created here with parent 0, which fails the comparison.
      EXPECT_EQ(listed[process.pid], shell.pid());
    }
  }
}

TEST(VorlixProc, ASampleIsWhatPsAndTheKernelReport) {
  // None of the eight names from the test's own environment.
  const StartedProcess sleeper(
      "exec env -u CONDA_PREFIX -u CONDA_DEFAULT_ENV -u PYENV_VERSION -u NVM_BIN -u ASDF_DIR -u RBENV_VERSION "
      "VIRTUAL_ENV=/x NODE_VERSION= sleep 1000");
  const std::string pid = std::to_string(sleeper.pid());
  // The shell becomes env and env becomes sleep by exec, all under one pid. A sample taken earlier
  // would describe one of the programs before sleep.
  ASSERT_TRUE(waitFor([&] { return ps(sleeper.pid(), "comm") == "sleep"; }));
  const CommandOutput out = tool("sample " + pid + " --args");
  ASSERT_EQ(out.status, 0);
  const nlohmann::json sample = nlohmann::json::parse(out.out);
  EXPECT_EQ(sample["pid"], sleeper.pid());
  EXPECT_EQ(sample["ppid"], std::stoi(ps(sleeper.pid(), "ppid")));
  EXPECT_EQ(sample["command"], "sleep");
  EXPECT_EQ(sample["argvString"], "sleep 1000");
  // An exact match: other variables the process has, such as PATH, must not appear, and a variable
  // set to nothing is reported as an empty string, not dropped.
  EXPECT_EQ(sample["environment"], nlohmann::json({{"VIRTUAL_ENV", "/x"}, {"NODE_VERSION", ""}}));
  // ps prints the start as a date to the second; date turns it into seconds since the epoch, and
  // the tool's value must equal that whole number.
  const double ps_start = std::stod(runCommand("date -d '" + ps(sleeper.pid(), "lstart") + "' +%s").out);
  EXPECT_EQ(sample["startTime"].get<double>(), ps_start);
  // The tool reports bytes and ps units of 1024; one mebibyte is allowed for change between the
  // two readings.
  EXPECT_NEAR(sample["rss"].get<double>(), std::stod(ps(sleeper.pid(), "rss")) * 1024, 1 << 20);
  // Without --args: no arguments, no environment.
  const nlohmann::json bare = nlohmann::json::parse(tool("sample " + pid).out);
  EXPECT_TRUE(bare["argvString"].is_null());
  EXPECT_TRUE(bare["environment"].empty());
}

// utime + stime of /proc/<pid>/stat, in nanoseconds.
std::uint64_t statCpuNs(int pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(file, line);
  // The command name stands in parentheses and may itself contain blanks or ")", so fields are
  // counted from after the last ")". The first word is then field 3 of the file, the state.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
  // Counting from field 3, index 11 is field 14, utime, and index 12 is field 15, stime.
  const std::uint64_t ticks = std::stoull(words[11]) + std::stoull(words[12]);
  // Multiplied before dividing so that no fraction is lost: at 100 ticks a second, 250 ticks are
  // 2,500,000,000 ns.
  return ticks * 1'000'000'000 / static_cast<std::uint64_t>(::sysconf(_SC_CLK_TCK));
}

TEST(VorlixProc, TheCpuTimeOfABusyLoopIsTheKernelsTicks) {
  const StartedProcess busy("while :; do :; done");
  ::sleep(2);
  // The loop goes on burning time, so no single reading can be matched exactly. One taken before
  // and one after the sample bound it instead.
  const std::uint64_t before = statCpuNs(busy.pid());
  const CommandOutput out = tool("sample " + std::to_string(busy.pid()));
  const std::uint64_t after = statCpuNs(busy.pid());
  ASSERT_EQ(out.status, 0);
  const auto sampled = nlohmann::json::parse(out.out)["cpuTimeNs"].get<std::uint64_t>();
  EXPECT_GT(before, 0u);
  EXPECT_GE(sampled, before);
  EXPECT_LE(sampled, after);
}

TEST(VorlixProc, AnEndedProcessGivesExitStatusOneAndNothing) {
  StartedProcess ended("exit 0");
  const int pid = ended.pid();
  ended.stop();
  const CommandOutput out = tool("sample " + std::to_string(pid) + " --args");
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.out, "");
  EXPECT_EQ(tool("tree " + std::to_string(pid)).out, "");
  // Status 2 is for an argument that is no pid, against 1 for a pid without a process.
  EXPECT_EQ(tool("sample x").status, 2);
}

TEST(VorlixProc, AnotherUsersEnvironmentIsHiddenFromAnUnprivilegedUser) {
  // Only root can switch to another account, and that account must also be able to reach and
  // execute the tool through every folder above it.
  if (::getuid() != 0 || runCommand(std::string(as_nobody) + "test -x '" VORLIX_PROC_TOOL "'").status != 0) {
    GTEST_SKIP() << "needs root, setpriv and a build tree nobody can enter";
  }
  const StartedProcess roots("exec env VIRTUAL_ENV=/r sleep 1000");
  const StartedProcess nobodys(std::string("exec ") + as_nobody + "env VIRTUAL_ENV=/n sleep 1000");
  ASSERT_TRUE(waitFor([&] { return ps(roots.pid(), "comm") == "sleep" && ps(nobodys.pid(), "comm") == "sleep"; }));
  const auto sampled = [](int pid, const std::string& before) {
    const CommandOutput out = tool("sample " + std::to_string(pid) + " --args", before);
    EXPECT_EQ(out.status, 0) << before;
    // An empty text would make parse throw; "{}" lets the test go on and report the missing
    // fields.
    return nlohmann::json::parse(out.out.empty() ? "{}" : out.out);
  };
  // Nobody reads root's arguments, not its environment.
  const nlohmann::json seen_by_nobody = sampled(roots.pid(), as_nobody);
  // Linux lets every user read /proc/<pid>/cmdline by default, but guards environ with an access
  // check on the process.
  EXPECT_EQ(seen_by_nobody["argvString"], "sleep 1000");
  EXPECT_TRUE(seen_by_nobody["environment"].empty());
  EXPECT_EQ(seen_by_nobody["command"], "sleep");
  // Its own process, and root everyone's, in full.
  EXPECT_EQ(sampled(nobodys.pid(), as_nobody)["environment"], nlohmann::json({{"VIRTUAL_ENV", "/n"}}));
  EXPECT_EQ(sampled(nobodys.pid(), "")["environment"], nlohmann::json({{"VIRTUAL_ENV", "/n"}}));
}

TEST(VorlixProc, TickSumsEachShellsTree) {
  const StartedProcess shell(forest);
  ASSERT_TRUE(waitFor([&] { return descendantCount(shell.pid()) == 3; }));
  // The second pid is larger than any Linux hands out, so it stands for a shell that has gone.
  const CommandOutput out = tool("tick " + std::to_string(shell.pid()) + " 999999999");
  ASSERT_EQ(out.status, 0);
  const auto rows = tabRows(out.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], std::to_string(shell.pid()));
  double ps_bytes = 0;
  for (const auto& row : tabRows(tool("tree " + std::to_string(shell.pid())).out)) {
    // The sum includes the shell itself, since tree lists its root too.
    ps_bytes += std::stod(ps(std::stoi(row[1]), "rss")) * 1024;
  }
  EXPECT_NEAR(std::stod(rows[0][2]), ps_bytes, 1 << 20);
  // A missing shell still gets its row, filled with zeros, so the output has one row for each pid
  // asked for.
  EXPECT_EQ(rows[1], (std::vector<std::string>{"999999999", "0", "0"}));
}

TEST(VorlixProc, BranchIsGitsOwn) {
  const vorlix::testing::TemporaryFolder folder;
  // The two variables keep the machine's git settings out. The repository has no commit yet, so
  // the branch exists only as the name HEAD points to.
  ASSERT_EQ(runCommand("cd '" + folder.path().string() +
                       "' && GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null git init -q -b trunk repo && mkdir repo/src")
                .status,
            0);
  // The tool is asked from a subfolder and has to find the repository above it.
  EXPECT_EQ(tool("branch '" + (folder.path() / "repo/src").string() + "'").out,
            runCommand("git -C '" + (folder.path() / "repo").string() + "' symbolic-ref --short HEAD").out);
  EXPECT_EQ(tool("branch '" + folder.path().string() + "'").out, "\n");
}

}  // namespace
