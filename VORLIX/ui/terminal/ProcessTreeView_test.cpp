/*
 * Checks the process popover through its widgets, found by object name, against two kinds of
 * process table. A recorded table gives fixed processes and can hold a listing back, which makes
 * the rows' text and the spinner's timing exact. The system's table with really started processes
 * shows the live, the idle and the killed case. Listings finish through the main queue, so each
 * test waits for the model's loading flag before it reads rows, and declares the queue and table
 * ahead of the model that uses them.
 */
#include "ui/terminal/ProcessTreeView.h"

#include <signal.h>

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "base/testing/StartedProcess.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/testing/RecordedProcessTable.h"
#include "ui/kit/QtMainQueue.h"

namespace vorlix::ui {
namespace {

using testing::RecordedProcessTable;
using testing::StartedProcess;

constexpr int wait_ms = 10'000;

// CPU time and start time stay zero, as the rows show neither.
TaskInfo task(std::int32_t ppid, std::string command, std::uint64_t resident) {
  return TaskInfo{.ppid = ppid, .command = std::move(command), .cpuTimeNs = 0, .residentBytes = resident,
                  .startTime = 0};
}

// What a row shows, read from its widgets.
struct Row {
  std::string indent;
  std::string command;
  std::string pid;
  std::string memory;
  std::string kill_help;
  bool kill_enabled = false;

  // Compares field by field, so a whole listing can be checked against its expected rows at once.
  friend bool operator==(const Row&, const Row&) = default;
};

// A missing label reads as empty text, which is how the root row, built without an indent label,
// appears.
std::string label(QWidget* row, const char* name) {
  const auto* const found = row->findChild<QLabel*>(QString::fromLatin1(name));
  return found == nullptr ? "" : found->text().toStdString();
}

std::vector<Row> rows(ProcessTreeView& view) {
  std::vector<Row> shown;
  auto* const area = view.findChild<QScrollArea*>(QStringLiteral("rows"));
  // isHidden() gives the widget's own state; isVisible() would also be false whenever the window
  // itself is not on screen.
  if (area == nullptr || area->isHidden()) return shown;
  // Children come in the order they were added, which is the order of the model's nodes.
  for (QWidget* const row : area->widget()->findChildren<QWidget*>(QStringLiteral("row"))) {
    const auto* const kill = row->findChild<QToolButton*>(QStringLiteral("kill"));
    shown.push_back({label(row, "indent"), label(row, "command"), label(row, "pid"), label(row, "memory"),
                     kill->toolTip().toStdString(), kill->isEnabled()});
  }
  return shown;
}

bool showsSpinner(ProcessTreeView& view) { return !view.findChild<QProgressBar*>(QStringLiteral("spinner"))->isHidden(); }
bool showsIdle(ProcessTreeView& view) { return !view.findChild<QLabel*>(QStringLiteral("idle"))->isHidden(); }

// Shows the view, which lists the tree, and waits for the listing.
bool shownAndListed(ProcessTreeView& view, ProcessTreeViewModel& model) {
  view.show();
  // By the time show() returns, showEvent() has called refresh(), so the wait starts after the
  // listing was asked for.
  return QTest::qWaitFor([&] { return !model.loading.get(); }, wait_ms);
}

TEST(ProcessTreeView, ListsTheTreeBreadthFirstWithIndentsAndMemory) {
  QtMainQueue queue;
  const RecordedProcessTable table({
      {.pid = 1, .ppid = 0, .task = task(0, "init", 1 << 20)},
      {.pid = 100, .ppid = 1, .task = task(1, "zsh", 8 << 20)},
      {.pid = 101, .ppid = 100, .task = task(100, "A", 1'572'864)},
      {.pid = 102, .ppid = 100, .task = task(100, "B", 500'000)},
      {.pid = 103, .ppid = 101, .task = task(101, "C", 0)},
      // Listed, but ended before it was read.
      {.pid = 104, .ppid = 101},
  });
  // Rooted at 100, so init, the parent, is not listed.
  const auto model = ProcessTreeViewModel::make(100, table, queue);
  ProcessTreeView view(model);
  ASSERT_TRUE(shownAndListed(view, *model));
  // B comes before C although C is A's child: one depth is finished before the next begins.
  // 1,572,864 bytes are 1.5 MB and show as 2, 500,000 are about 0.48 and show as 0. Process 104
  // has no task and so no row, and the root's kill button is off.
  const std::vector<Row> expected = {
      {"", "zsh", "100", "8 MB", "Kill zsh (pid 100)", false},
      {"  \u2514", "A", "101", "2 MB", "Kill A (pid 101)", true},
      {"  \u2514", "B", "102", "0 MB", "Kill B (pid 102)", true},
      {"    \u2514", "C", "103", "0 MB", "Kill C (pid 103)", true},
  };
  EXPECT_EQ(rows(view), expected);
  EXPECT_FALSE(showsIdle(view));
  EXPECT_FALSE(showsSpinner(view));
  EXPECT_EQ(view.width(), ProcessTreeView::popoverWidth);
  EXPECT_EQ(view.windowFlags() & Qt::Popup, Qt::Popup);
  EXPECT_EQ(view.findChild<QToolButton*>(QStringLiteral("refresh"))->toolTip(), QStringLiteral("Refresh"));
  // The kill buttons of a recorded table are recorded, never sent.
  EXPECT_TRUE(table.signals().empty());
}

TEST(ProcessTreeView, TheSpinnerStaysUntilAListingIsApplied) {
  QtMainQueue queue;
  RecordedProcessTable table({{.pid = 100, .ppid = 1, .task = task(1, "zsh", 0)}});
  // From here each listing stops until releaseListing() lets one through.
  table.holdListings();
  const auto model = ProcessTreeViewModel::make(100, table, queue);
  ProcessTreeView view(model);
  // A listing holds the model until it has been applied on the main thread.
  const long owners_when_idle = model.use_count();
  view.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return table.listingsStarted() == 1; }, wait_ms));
  // Asks for a second listing while the first is still held, so that two are under way.
  QTest::mouseClick(view.findChild<QToolButton*>(QStringLiteral("refresh")), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return table.listingsStarted() == 2; }, wait_ms));
  // Gives pending events a chance to hide the spinner too early, before the checks that it is
  // still there.
  QTest::qWait(50);
  EXPECT_TRUE(showsSpinner(view));
  EXPECT_TRUE(rows(view).empty());
  EXPECT_FALSE(showsIdle(view));
  // One of the two is enough to end the loading state and show the row.
  table.releaseListing();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model->loading.get(); }, wait_ms));
  EXPECT_FALSE(showsSpinner(view));
  EXPECT_EQ(rows(view).size(), 1u);
  // The listing left over must not bring the spinner back when it finishes.
  table.releaseListing();
  // Both listings end before the table and the queue they use go.
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.use_count() == owners_when_idle; }, wait_ms));
  EXPECT_FALSE(model->loading.get());
}

TEST(ProcessTreeView, ALiveChildlessShellIsOneRowAndAnEndedOneIsIdle) {
  QtMainQueue queue;
  // exec keeps the pid and replaces the shell, so the root is one process without children.
  const StartedProcess shell("exec sleep 1000");
  // Until the shell has become sleep, the tree shows it as sh.
  ASSERT_TRUE(testing::waitFor([&] {
    std::ifstream comm("/proc/" + std::to_string(shell.pid()) + "/comm");
    std::string name;
    return std::getline(comm, name) && name == "sleep";
  }));
  const auto live = ProcessTreeViewModel::make(shell.pid(), ProcessTable::system(), queue);
  ProcessTreeView live_view(live);
  ASSERT_TRUE(shownAndListed(live_view, *live));
  const std::vector<Row> shown = rows(live_view);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].command, "sleep");
  EXPECT_EQ(shown[0].pid, std::to_string(shell.pid()));
  // The only row is the root itself, which cannot be killed from the popover.
  EXPECT_FALSE(shown[0].kill_enabled);
  EXPECT_FALSE(showsIdle(live_view));

  StartedProcess ended("exit 0");
  // Read before stop(), so that a tree can be asked for under the pid of a process that has ended.
  const pid_t ended_pid = ended.pid();
  ended.stop();
  const auto idle = ProcessTreeViewModel::make(ended_pid, ProcessTable::system(), queue);
  ProcessTreeView idle_view(idle);
  ASSERT_TRUE(shownAndListed(idle_view, *idle));
  EXPECT_TRUE(rows(idle_view).empty());
  EXPECT_TRUE(showsIdle(idle_view));
  EXPECT_EQ(idle_view.findChild<QLabel*>(QStringLiteral("idle"))->text(),
            QStringLiteral("Idle \u2014 no child processes"));
}

// The first direct child the system lists for `parent`, or nothing while it has none.
std::optional<std::int32_t> childOf(std::int32_t parent) {
  for (const ProcessPair& process : ProcessTable::system().listProcesses()) {
    if (process.ppid == parent) return process.pid;
  }
  return std::nullopt;
}

TEST(ProcessTreeView, KillTerminatesThenKillsAndForgetsAPidThatLeft) {
  QtMainQueue queue;
  const testing::TemporaryFolder folder;
  const std::filesystem::path caught = folder.path() / "caught";
  // A survives the terminate signal and notes it.
  const StartedProcess shell("sh -c 'trap \"echo TERM >> " + caught.string() +
                             "\" TERM; while :; do sleep 0.05; done' & wait");
  std::optional<std::int32_t> a;
  // The predicate stores the pid it finds, so `a` is set once the wait succeeds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return (a = childOf(shell.pid())).has_value(); }, wait_ms));
  const auto model = ProcessTreeViewModel::make(shell.pid(), ProcessTable::system(), queue);
  ProcessTreeView view(model);
  ASSERT_TRUE(shownAndListed(view, *model));
  // Reads the model's nodes afresh on each call, so it can be used inside a wait.
  const auto listsA = [&] {
    return std::any_of(model->nodes.get().begin(), model->nodes.get().end(),
                       [&](const ProcessTreeViewModel::Node& node) { return node.id == *a; });
  };
  ASSERT_TRUE(listsA());

  // The first kill sends the terminate signal and notes the pid, which is what makes a second one
  // go further.
  model->kill(*a);
  EXPECT_TRUE(model->terminatedPids().contains(*a));
  ASSERT_TRUE(QTest::qWaitFor([&] { return testing::readFile(caught).value_or("") == "TERM\n"; }, wait_ms));
  // Listed again 0.4 s later, and still there.
  EXPECT_TRUE(QTest::qWaitFor([&] { return model->loading.get(); }, wait_ms));
  // The wait above saw the new listing begin; this one sees it end, so the nodes read next are the
  // new ones.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model->loading.get(); }, wait_ms));
  ASSERT_TRUE(listsA());
  EXPECT_TRUE(model->terminatedPids().contains(*a));

  // The pid is still noted, so this time the signal is one that cannot be trapped.
  model->kill(*a);
  // Both conditions together: A is out of the nodes and no listing is still running.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !listsA() && !model->loading.get(); }, wait_ms));
  // A pid that has left the tree is dropped from the noted ones; were it kept, a later process
  // given the same number would be killed without a terminate signal first.
  EXPECT_FALSE(model->terminatedPids().contains(*a));
  // The kill signal is not caught.
  EXPECT_EQ(testing::readFile(caught), "TERM\n");
}

}  // namespace
}  // namespace vorlix::ui
