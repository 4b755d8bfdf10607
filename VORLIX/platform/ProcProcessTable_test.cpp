#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "base/testing/StartedProcess.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/ProcessTable.h"

namespace vorlix {
namespace {

using testing::StartedProcess;
using testing::waitFor;

const ProcessTable& table = ProcessTable::system();

bool listed(std::int32_t pid, std::int32_t ppid) {
  for (const ProcessPair& process : table.listProcesses()) {
    if (process.pid == pid) return process.ppid == ppid;
  }
  return false;
}

TEST(ProcProcessTable, ANameWithBlanksAndParenthesesKeepsTheFieldsAfterIt) {
  // A program whose name holds blanks and parentheses.
  const testing::TemporaryFolder folder;
  const std::filesystem::path program = folder.path() / ") (x) 1 2 3 4 5 6";
  std::filesystem::copy_file("/bin/sh", program);
  const StartedProcess shell("exec '" + program.string() + "' -c 'sleep 1000; :'");
  // Its name once it has executed the program, cut to 15 bytes.
  const std::string name = ") (x) 1 2 3 4 5";
  std::unique_ptr<ProcessTable::Process> process;
  ASSERT_TRUE(waitFor([&] {
    process = table.open(shell.pid());
    const std::optional<TaskInfo> task = process ? process->taskInfo() : std::nullopt;
    // Resident pages come a moment after the name.
    return task && task->command == name && task->residentBytes > 0;
  }));
  const std::optional<TaskInfo> task = process->taskInfo();
  ASSERT_TRUE(task);
  EXPECT_EQ(task->ppid, ::getpid());
  EXPECT_EQ(task->session, ::getsid(shell.pid()));
  EXPECT_TRUE(listed(shell.pid(), ::getpid()));
  const std::optional<ArgumentArea> area = process->argumentArea();
  ASSERT_TRUE(area);
  EXPECT_EQ(area->arguments, (std::vector<std::string>{program.string(), "-c", "sleep 1000; :"}));
}

TEST(ProcProcessTable, AProcesssChildrenAreThoseTheTableListsUnderIt) {
  // Short sleeps: a failed check leaves them behind.
  const StartedProcess shell("sleep 30 & sleep 30 & wait");
  const auto fromTable = [&] {
    std::vector<std::int32_t> children;
    for (const ProcessPair& process : table.listProcesses()) {
      if (process.ppid == shell.pid()) children.push_back(process.pid);
    }
    std::ranges::sort(children);
    return children;
  };
  ASSERT_TRUE(waitFor([&] { return fromTable().size() == 2; }));
  std::optional<std::vector<std::int32_t>> children = table.children(shell.pid());
  ASSERT_TRUE(children);
  std::ranges::sort(*children);
  EXPECT_EQ(*children, fromTable());
  EXPECT_EQ(table.children(std::numeric_limits<std::int32_t>::max()), std::vector<std::int32_t>()) << "no process";
  for (const std::int32_t child : *children) ::kill(child, SIGKILL);
}

TEST(ProcProcessTable, AHandleOutlivingItsProcessReadsNothing) {
  StartedProcess sleeper("exec sleep 1000");
  const std::unique_ptr<ProcessTable::Process> process = table.open(sleeper.pid());
  ASSERT_TRUE(process);
  ASSERT_TRUE(process->taskInfo());
  sleeper.stop();
  // Ended and reaped: whoever gets the pid next, this handle reads nothing.
  EXPECT_EQ(process->taskInfo(), std::nullopt);
  EXPECT_EQ(process->argumentArea(), std::nullopt);
  EXPECT_EQ(table.open(0), nullptr);
  EXPECT_EQ(table.open(-1), nullptr);
}

TEST(ProcProcessTable, SignalsReachTheProcessAndNeverAGroup) {
  StartedProcess sleeper("exec sleep 1000");
  table.signal(sleeper.pid(), SIGTERM);
  const int status = sleeper.waitForEnd();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  // kill(0, …) would reach this test's own group.
  table.signal(0, SIGTERM);
  table.signal(-1, SIGTERM);
  SUCCEED();
}

}  // namespace
}  // namespace vorlix
