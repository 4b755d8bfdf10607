/*
 * Runs the sidebar's model against a scripted desktop and checks which tabs it lists, which one it
 * marks active and when it catches up with a change. The first three tests feed tables of inputs
 * to static functions; the rest create models, usually attached to a host window, and read their
 * observable values. State set before the attach is part of the first listing, while a later
 * change shows after a refresh, a notice, a signal or a turn of the queue. The tests move that
 * queue by hand with settle() or advance(), so an expectation placed before such a call states
 * what must not have happened yet.
 */
#include "terminal/sidebar/TerminalSidebarViewModel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ExpiringUndoManager.h"
#include "base/RenderPulse.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/testing/ScriptedInteraction.h"
#include "terminal/runtime/TabRuntime.h"
#include "terminal/session/SessionStore.h"
#include "terminal/sidebar/RecentFoldersStore.h"
#include "terminal/testing/RecordedBroadcastMembership.h"
#include "terminal/testing/SidebarDesktop.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using Model = TerminalSidebarViewModel;
using Controller = std::shared_ptr<TerminalController>;
using Mode = TerminalSidebarViewModel::TabFilterMode;

using testing::ListedProjects;
using testing::projectWith;
using testing::SidebarDesktop;

// The title is the same for every entry, so entries differ by window id and scope alone. The id is
// what tells tabs 1 and 6 of the next test apart, which share project and workspace.
Model::TabEntry scoped(std::uint64_t window, std::optional<UUID> project, std::optional<UUID> workspace) {
  return {.id = WindowId{window}, .title = "t", .projectId = project, .workspaceId = workspace};
}

// The index of a displayed tab is its position in the unfiltered list, not in the result, so these
// numbers can be compared with positions in the input.
std::vector<std::size_t> indexesOf(const std::vector<Model::DisplayedTab>& shown) {
  std::vector<std::size_t> indexes;
  for (const Model::DisplayedTab& pair : shown) indexes.push_back(pair.index);
  return indexes;
}

// With project p and its active workspace w, position 1 drops out for its project, 3 for its
// workspace w2 and 4 for having no project. Position 2 stays although it has no workspace, which
// leaves 0, 2, 5. The expected lists rely on default-constructed UUIDs being distinct.
TEST(TerminalSidebarDisplayedTabs, KeepsTheCurrentProjectsActiveWorkspaceAndUnplacedTabsInGroupOrder) {
  const UUID p;
  const UUID other;
  const UUID w;
  const UUID w2;
  const std::vector<Model::TabEntry> tabs{
      scoped(1, p, w),
      scoped(2, other, w),
      scoped(3, p, std::nullopt),
      scoped(4, p, w2),
      scoped(5, std::nullopt, std::nullopt),
      scoped(6, p, w),
  };
  struct Case {
    const char* what;
    Mode mode;
    std::optional<UUID> current;
    std::vector<TerminalProject> projects;
    std::vector<std::size_t> shown;
  };
  // Without an active workspace, or with the project missing from the list, the workspace is not
  // compared at all, so position 3 comes back and the result is 0, 2, 3, 5.
  const std::vector<Case> cases{
      {"all lists every tab", Mode::all, p, {projectWith(p, w)}, {0, 1, 2, 3, 4, 5}},
      {"no current project lists every tab",
       Mode::currentProject,
       std::nullopt,
       {projectWith(p, w)},
       {0, 1, 2, 3, 4, 5}},
      {"active workspace W", Mode::currentProject, p, {projectWith(p, w)}, {0, 2, 5}},
      {"no active workspace", Mode::currentProject, p, {projectWith(p, std::nullopt)}, {0, 2, 3, 5}},
      {"project not listed", Mode::currentProject, p, {projectWith(other, w2)}, {0, 2, 3, 5}},
      {"another project", Mode::currentProject, other, {projectWith(other, w)}, {1}},
  };
  for (const Case& c : cases) {
    const std::vector<Model::DisplayedTab> shown = Model::computeDisplayedTabs(tabs, c.mode, c.current, c.projects);
    EXPECT_EQ(indexesOf(shown), c.shown) << c.what;
    // Besides the positions, each pair must carry the very entry its index points to; a filter
    // that renumbered the tabs would fail here.
    for (const Model::DisplayedTab& pair : shown) EXPECT_EQ(pair.tab, tabs[pair.index]) << c.what;
  }
}

// Raw values match exactly, case included: "All" and "currentproject" give nothing instead of the
// nearest mode.
TEST(TerminalSidebarDisplayedTabs, FilterModesReadTheirRawValuesOnly) {
  EXPECT_EQ(Model::tabFilterModeFromRaw("currentProject"), Mode::currentProject);
  EXPECT_EQ(Model::tabFilterModeFromRaw("all"), Mode::all);
  for (const char* other : {"", "All", "current", "currentproject"}) {
    EXPECT_EQ(Model::tabFilterModeFromRaw(other), std::nullopt) << other;
  }
  // The round trip covers whatever allTabFilterModes lists, so a mode added there has to be
  // readable from its own raw value too.
  for (const Mode mode : Model::allTabFilterModes) EXPECT_EQ(Model::tabFilterModeFromRaw(Model::rawValue(mode)), mode);
}

// The override counts for terminal windows only: a non-terminal window with override "mine" and
// title "win" is called "win". When neither source gives a text, the fixed word "Terminal" stands
// in.
TEST(TerminalSidebarTabTitle, OverrideThenWindowTitleThenTerminal) {
  struct Case {
    bool terminal;
    std::optional<std::string> override;
    std::string window;
    std::string title;
  };
  const std::vector<Case> cases{
      {true, "mine", "win", "mine"},        {true, "", "win", "win"},      {true, std::nullopt, "win", "win"},
      {true, "", "", "Terminal"},           {false, "mine", "win", "win"}, {false, "mine", "", "Terminal"},
      {true, std::nullopt, "", "Terminal"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Model::tabTitle(c.terminal, c.override, c.window), c.title)
        << c.window << " " << c.override.value_or("-");
  }
}

TEST(TerminalSidebarViewModel, AWindowWithoutFrameIsOneTabAndTheActiveOne) {
  SidebarDesktop desktop;
  const Controller lone = desktop.window();
  // Taken out of its tab group, the window has no siblings to list, so the model has to build the
  // list from the host window itself.
  desktop.view(lone).removeFromTabGroup();
  // The folder is set on the pane before the attach, so the entry's folderPath below comes from
  // the first listing, without a refresh.
  lone->surfaceTree.get().surfaceAt(0)->pwd.set("/work/here");
  const auto model = desktop.model();
  SidebarDesktop::attach(*model, &desktop.view(lone));

  ASSERT_EQ(model->tabs.get().size(), 1U);
  const Model::TabEntry& entry = model->tabs.get()[0];
  EXPECT_EQ(entry.id, desktop.view(lone).id());
  EXPECT_EQ(entry.folderPath, "/work/here");
  EXPECT_NE(entry.paneActivity, nullptr);
  EXPECT_EQ(model->activeTabIndex.get(), 0U);
  EXPECT_EQ(model->displayedTabs.get().size(), 1U);
}

TEST(TerminalSidebarViewModel, ListsTheGroupInTabOrderWithTheSelectedTabsProject) {
  SidebarDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(3);
  const UUID p;
  const UUID w;
  // Only p is known to the directory. The third tab gets a fresh project id that is not listed,
  // which makes it foreign to p later on.
  desktop.directory.list = {projectWith(p, w)};
  tabs[1]->projectScope().projectId.set(p);
  tabs[1]->projectScope().workspaceId.set(w);
  tabs[2]->projectScope().projectId.set(UUID());
  const auto model = desktop.model();
  // The model is hosted by the last tab although the first one is selected. The expectations below
  // therefore tell the group's selection apart from the host: active index and current project
  // follow the selected tab.
  SidebarDesktop::attach(*model, &desktop.view(tabs[2]));

  ASSERT_EQ(model->tabs.get().size(), 3U);
  for (std::size_t index = 0; index < 3; ++index) {
    EXPECT_EQ(model->tabs.get()[index].id, desktop.view(tabs[index]).id()) << index;
  }
  EXPECT_EQ(model->tabs.get()[1].projectId, p);
  EXPECT_EQ(model->tabs.get()[1].workspaceId, w);
  // The first tab is selected and belongs to no project: every tab shows.
  EXPECT_EQ(model->activeTabIndex.get(), 0U);
  EXPECT_EQ(model->currentProjectId.get(), std::nullopt);
  EXPECT_EQ(indexesOf(model->displayedTabs.get()), (std::vector<std::size_t>{0, 1, 2}));

  // Selecting the second tab makes p current. The first tab has no project and the third another
  // one, so position 1 alone passes the filter, while the list itself keeps its three tabs.
  desktop.view(tabs[1]).makeKey();
  model->refresh();
  EXPECT_EQ(model->activeTabIndex.get(), 1U);
  EXPECT_EQ(model->currentProjectId.get(), p);
  EXPECT_EQ(indexesOf(model->displayedTabs.get()), (std::vector<std::size_t>{1}));
}

// Three tabs cover three sources of a title: an override, the fallback word, and the plain title
// of a window that is not a terminal.
TEST(TerminalSidebarViewModel, AnEmptyOverrideOnAnUntitledWindowIsTitledTerminal) {
  SidebarDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(2);
  tabs[1]->titleOverride = "";
  desktop.view(tabs[1]).windowTitle = "";
  tabs[0]->titleOverride = "Named";
  // A page of the frame that is no terminal window has a title only.
  testing::FakePlatformWindow plain;
  plain.windowTitle = "Plain";
  desktop.windows.desktop.add(plain);
  // Added above the second tab, the plain window becomes the third page and so is expected at
  // position 2.
  desktop.view(tabs[1]).addTabbedWindow(plain, TabOrdering::above);
  const auto model = desktop.model();
  SidebarDesktop::attach(*model, &desktop.view(tabs[0]));

  ASSERT_EQ(model->tabs.get().size(), 3U);
  EXPECT_EQ(model->tabs.get()[0].title, "Named");
  EXPECT_EQ(model->tabs.get()[1].title, "Terminal");
  // The entry keeps the empty override as it was set, distinct from having none, even though the
  // displayed title ignores it.
  EXPECT_EQ(model->tabs.get()[1].titleOverride, "");
  // Comparing with an entry that sets only id and title also requires the other compared fields to
  // be at their defaults.
  EXPECT_EQ(model->tabs.get()[2], (Model::TabEntry{.id = plain.id(), .title = "Plain"}));
  // The plain window is declared after the desktop and is destroyed before it, so it leaves the
  // window list and the tab group while it still exists.
  desktop.windows.desktop.remove(plain);
  plain.removeFromTabGroup();
}

TEST(TerminalSidebarViewModel, WithoutAHostWindowTheListEmpties) {
  SidebarDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(2);
  const auto model = desktop.model();
  SidebarDesktop::attach(*model, &desktop.view(tabs[0]));
  ASSERT_EQ(model->tabs.get().size(), 2U);
  // Attaching to null is the detach: the list, the active index and the observers of the old
  // window must go together, or a notice could still refresh a model that has no host.
  SidebarDesktop::attach(*model, nullptr);
  EXPECT_TRUE(model->tabs.get().empty());
  EXPECT_EQ(model->activeTabIndex.get(), std::nullopt);
  EXPECT_TRUE(model->windowObservers().empty());
}

TEST(TerminalSidebarViewModel, ATabWithoutRuntimeIsRetriedTwentyTimesHalfASecondApart) {
  SidebarDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(2);
  // The windows show their panes' first titles before the count starts:
  // a new title refreshes the list too.
  desktop.windows.queue.advance(std::chrono::seconds(2));
  // Only the first tab has a runtime; the second keeps the retry going.
  desktop.giveRuntime(tabs[0]);
  const auto model = desktop.model();
  SidebarDesktop::attach(*model, &desktop.view(tabs[0]));
  desktop.settle();
  // One refresh looks up a runtime once per tab, and there are two tabs, so two lookups stand for
  // one refresh.
  const int perRefresh = 2;
  int refreshes = 0;
  desktop.runtimeLookups = 0;
  // Each step is half a second, split into 499 ms in which nothing may run and the 1 ms that
  // brings the retry due. Thirty steps outlast the limit, so the steps after the last retry show
  // that the lookups stop rather than that time ran out.
  for (int step = 0; step < 30; ++step) {
    desktop.windows.queue.advance(std::chrono::milliseconds(499));
    EXPECT_EQ(desktop.runtimeLookups, refreshes * perRefresh) << "early at step " << step;
    desktop.windows.queue.advance(std::chrono::milliseconds(1));
    // The count of refreshes moves by one at most per step. A step with two refreshes would leave
    // extra lookups, and the next step's check for early ones would fail.
    if (desktop.runtimeLookups > refreshes * perRefresh) ++refreshes;
  }
  EXPECT_EQ(refreshes, Model::runtimeRetryLimit);
  EXPECT_EQ(desktop.runtimeLookups, Model::runtimeRetryLimit * perRefresh);
  EXPECT_FALSE(model->runtimeRetryPending());
}

TEST(TerminalSidebarViewModel, ASecondWaitingTabStartsTheCountAgainAndARuntimeEndsTheRetry) {
  SidebarDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(2);
  desktop.giveRuntime(tabs[1]);
  const auto model = desktop.model();
  SidebarDesktop::attach(*model, &desktop.view(tabs[0]));
  desktop.windows.queue.advance(std::chrono::seconds(5));
  // Five seconds hold ten retries of half a second. The count reads 11 because the retry still
  // pending is counted as well.
  EXPECT_EQ(model->runtimeRetryCount(), 11);

  // The other tab starts waiting too: a new set, counted from the start
  // once the retry already due has run.
  desktop.runtimes.clear();
  model->refresh();
  EXPECT_EQ(model->runtimeRetryCount(), 0);
  EXPECT_TRUE(model->runtimeRetryPending());
  desktop.runtimeLookups = 0;
  desktop.windows.queue.advance(std::chrono::seconds(30));
  // The retry already due is not part of the new count, so one refresh comes on top of the limit,
  // each with two lookups: for a limit of twenty, (1 + 20) * 2 = 42. Thirty seconds would have
  // room for sixty retries, so the limit is what ends them.
  EXPECT_EQ(desktop.runtimeLookups, (1 + Model::runtimeRetryLimit) * 2);

  desktop.giveRuntime(tabs[0]);
  desktop.giveRuntime(tabs[1]);
  model->refresh();
  EXPECT_FALSE(model->runtimeRetryPending());
  EXPECT_EQ(model->runtimeRetryCount(), 0);
  ASSERT_EQ(model->tabs.get().size(), 2U);
  EXPECT_NE(model->tabs.get()[0].runtime, nullptr);

  // Ending it midway cancels the pending retry.
  desktop.runtimes.clear();
  model->refresh();
  ASSERT_TRUE(model->runtimeRetryPending());
  desktop.giveRuntime(tabs[0]);
  desktop.giveRuntime(tabs[1]);
  model->refresh();
  // Zeroed after the refresh, whose own lookups would count otherwise. Five seconds without a
  // lookup then mean that the pending retry is really gone, not just marked so.
  desktop.runtimeLookups = 0;
  desktop.windows.queue.advance(std::chrono::seconds(5));
  EXPECT_EQ(desktop.runtimeLookups, 0);
}

TEST(TerminalSidebarViewModel, ThePendingSpawnClearsOnceAnyWindowIsScopedToIt) {
  SidebarDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(2);
  const Controller elsewhere = desktop.window();
  const UUID p;
  desktop.directory.pending = p;
  // The pending project is in place before the model is created, so the first expectation checks
  // what a new model reads from the directory at its start.
  desktop.directory.changed.emit();
  const auto model = desktop.model();
  EXPECT_EQ(model->pendingSpawnProjectId.get(), p);
  SidebarDesktop::attach(*model, &desktop.view(tabs[0]));
  // Attaching alone must not clear the pending project: no window is scoped to it yet.
  EXPECT_EQ(desktop.directory.pending, p);

  // A window of another frame counts too.
  elsewhere->projectScope().projectId.set(p);
  // Scoping a window outside the host's group clears nothing by itself. The check is made in a
  // refresh, which then clears both the directory's value and the model's copy.
  EXPECT_EQ(desktop.directory.pending, p);
  model->refresh();
  EXPECT_EQ(desktop.directory.pending, std::nullopt);
  EXPECT_EQ(model->pendingSpawnProjectId.get(), std::nullopt);
}

TEST(TerminalSidebarViewModel, AFilterModeNoticeReachesEveryWindowOnTheNextTurn) {
  SidebarDesktop desktop;
  // Stored before the models are created, since a model reads the mode when it starts; both then
  // begin with all.
  desktop.windows.defaults.set(std::string(Model::tabFilterModeKey), std::string("all"));
  const auto first = desktop.model();
  const auto second = desktop.model();
  EXPECT_EQ(first->tabFilterMode.get(), Mode::all);

  struct Case {
    std::optional<std::any> mode;
    Mode expected;
  };
  // The rows run in order on the same two models, and each starts from the mode the row before
  // left. "bogus", the number 7 and a missing entry follow "currentProject" and expect it still in
  // force, so moving a row can change its expected value.
  const std::vector<Case> cases{
      {std::string("currentProject"), Mode::currentProject},
      {std::string("bogus"), Mode::currentProject},
      {std::any(7), Mode::currentProject},
      {std::nullopt, Mode::currentProject},
      {std::string("all"), Mode::all},
      {std::string(""), Mode::all},
  };
  for (const Case& c : cases) {
    UserInfo info;
    // An absent mode leaves the key out of the notice altogether, which is a different input from
    // a value of the wrong type.
    if (c.mode) info.set("mode", *c.mode);
    const Mode before = first->tabFilterMode.get();
    NotificationCenter::shared().post(Model::tabFilterModeChanged, nullptr, info);
    // Posting changes nothing yet; the mode is applied when settle() runs the queue. Both models
    // are checked because the notice is not addressed to one window.
    EXPECT_EQ(first->tabFilterMode.get(), before);
    desktop.settle();
    EXPECT_EQ(first->tabFilterMode.get(), c.expected);
    EXPECT_EQ(second->tabFilterMode.get(), c.expected);
  }
}

TEST(TerminalSidebarViewModel, AStoredModeOtherThanAllReadsAsCurrentProject) {
  SidebarDesktop desktop;
  for (const char* stored : {"currentProject", "All", "nonsense"}) {
    desktop.windows.defaults.set(std::string(Model::tabFilterModeKey), std::string(stored));
    // A new model is made for every stored value, as the default is read at the start of a model.
    // The match is exact here too, so "All" does not count as all.
    EXPECT_EQ(desktop.model()->tabFilterMode.get(), Mode::currentProject) << stored;
  }
}

TEST(TerminalSidebarViewModel, ARefreshWithoutChangesPublishesNothing) {
  SidebarDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(3);
  // With a runtime for every tab no retry is pending that could refresh the list on its own and
  // blur the count of changes.
  for (const Controller& tab : tabs) desktop.giveRuntime(tab);
  tabs[0]->projectScope().projectId.set(UUID());
  const auto model = desktop.model();
  SidebarDesktop::attach(*model, &desktop.view(tabs[0]));
  // Work left over from the attach is run before the counter is connected, so that it is not taken
  // for a change made by the refresh.
  desktop.settle();
  int changes = 0;
  const Connection counted = model->objectChanged.connect([&] { ++changes; });
  model->refresh();
  EXPECT_EQ(changes, 0);
  // The first tab has a project and the second has none, so the new selection changes the active
  // index and the current project. It proves that the counter above stayed at 0 for lack of
  // changes and not for lack of a connection.
  desktop.view(tabs[1]).makeKey();
  model->refresh();
  EXPECT_GT(changes, 0);
}

TEST(TerminalSidebarViewModel, ArchivingTheLastTabKeepsItsTitleAndFolderAndClosesItUndoably) {
  SidebarDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(3);
  tabs[2]->titleOverride = "Build";
  desktop.view(tabs[2]).setRepresentedPath("/src/build");
  const auto model = desktop.model();
  SidebarDesktop::attach(*model, &desktop.view(tabs[0]));

  // Three tabs have the indexes 0 to 2, so 3 is just past the end: nothing is archived and no
  // window closes.
  model->archiveTab(3);
  EXPECT_TRUE(desktop.archives.archives.get().empty());
  EXPECT_EQ(desktop.windows.desktop.windowList.size(), 3U);

  // The archive takes its name from the title override and its folder from the window's
  // represented path, both set above. The tab then closes through the undo manager, whose action
  // name is checked further down.
  model->archiveTab(2);
  desktop.settle();
  ASSERT_EQ(desktop.archives.archives.get().size(), 1U);
  EXPECT_EQ(desktop.archives.archives.get()[0].name, "Build");
  EXPECT_EQ(desktop.archives.archives.get()[0].folderPath, "/src/build");
  EXPECT_EQ(model->archives.get(), desktop.archives.archives.get());
  EXPECT_EQ(desktop.windows.desktop.windowList.size(), 2U);
  EXPECT_EQ(desktop.undo.undoActionName(), "Close Tab");
  EXPECT_EQ(model->tabs.get().size(), 2U);
}

TEST(TerminalSidebarViewModel, WindowNoticesRefreshOnlyForTheirOwnTabGroup) {
  SidebarDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(2);
  const Controller elsewhere = desktop.window();
  const auto model = desktop.model();
  SidebarDesktop::attach(*model, &desktop.view(tabs[0]));
  NotificationCenter& center = NotificationCenter::shared();

  // Setting an override does not refresh the list, so the listed title works as a probe: it turns
  // to the new text only if a refresh has run. The same trick is used in the tests below.
  tabs[1]->titleOverride = "Renamed";
  center.post(BaseTerminalController::focusedSurfaceChanged,
              static_cast<const BaseTerminalController*>(elsewhere.get()));
  EXPECT_NE(model->tabs.get()[1].title, "Renamed");
  // There is no settle() between this post and the check, so the refresh has to happen within the
  // post itself.
  center.post(BaseTerminalController::focusedSurfaceChanged, static_cast<const BaseTerminalController*>(tabs[1].get()));
  EXPECT_EQ(model->tabs.get()[1].title, "Renamed");

  tabs[1]->titleOverride = "Again";
  // The key notice is posted without a sender, so the model has to look at the desktop's key
  // window to decide whether its own group is concerned.
  desktop.windows.desktop.key = &desktop.view(elsewhere);
  center.post(WindowSystem::windowDidBecomeKey);
  EXPECT_EQ(model->tabs.get()[1].title, "Renamed");
  desktop.windows.desktop.key = &desktop.view(tabs[1]);
  center.post(WindowSystem::windowDidBecomeKey);
  EXPECT_EQ(model->tabs.get()[1].title, "Again");
}

// The sidebar of a tab behind the selected one rebuilds nothing for a
// switch it cannot show; shown again, it catches up.
TEST(TerminalSidebarViewModel, ASidebarBehindTheSelectedTabRefreshesOnceItShows) {
  SidebarDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(2);
  const auto model = desktop.model();
  // The host is the second tab while the first is the selected one, which puts this sidebar out of
  // sight.
  SidebarDesktop::attach(*model, &desktop.view(tabs[1]));
  NotificationCenter& center = NotificationCenter::shared();
  ASSERT_EQ(model->tabs.get().size(), 2U);

  tabs[0]->titleOverride = "Renamed";
  desktop.windows.desktop.key = &desktop.view(tabs[0]);
  center.post(WindowSystem::windowDidBecomeKey);
  center.post(BaseTerminalController::focusedSurfaceChanged, static_cast<const BaseTerminalController*>(tabs[0].get()));
  EXPECT_NE(model->tabs.get()[0].title, "Renamed");

  // The skipped notices left a single mark, and this call answers both with one refresh.
  model->refreshIfDeferred();
  EXPECT_EQ(model->tabs.get()[0].title, "Renamed");
  // Nothing waits once it caught up.
  tabs[0]->titleOverride = "Again";
  // No notice came since the last catch-up, so the call does nothing and the listed title stays at
  // the older text.
  model->refreshIfDeferred();
  EXPECT_EQ(model->tabs.get()[0].title, "Renamed");
}

// The shell of a tab behind the selected one sets its title: the row
// follows once the window shows it.
TEST(TerminalSidebarViewModel, ABackgroundTabsNewTitleReachesTheListWithoutASelection) {
  SidebarDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(2);
  // No runtime retry refreshes the list meanwhile.
  for (const Controller& tab : tabs) desktop.giveRuntime(tab);
  // The panes' first titles pass before the model exists, so they cannot refresh the list in place
  // of the title set below.
  desktop.windows.queue.advance(std::chrono::seconds(2));
  const auto model = desktop.model();
  SidebarDesktop::attach(*model, &desktop.view(tabs[0]));
  desktop.settle();

  tabs[1]->surfaceTree.get().surfaceAt(0)->setTitle("NEW");
  // A window behind another shows a new title within a second.
  desktop.windows.queue.advance(std::chrono::milliseconds(1100));
  // Checks first that the window shows the title; otherwise a wrong row could not be told from a
  // title that was merely late.
  ASSERT_EQ(desktop.view(tabs[1]).title(), "NEW");
  EXPECT_EQ(model->tabs.get()[1].title, "NEW");
  EXPECT_EQ(model->activeTabIndex.get(), 0U);
}

TEST(TerminalSidebarViewModel, GlobalNoticesAndTheHostScopeRefreshOnTheNextTurn) {
  SidebarDesktop desktop;
  const std::vector<Controller> tabs = desktop.tabs(2);
  const auto model = desktop.model();
  SidebarDesktop::attach(*model, &desktop.view(tabs[0]));
  desktop.settle();
  NotificationCenter& center = NotificationCenter::shared();

  // The notice's own name serves as title, so the second round cannot pass on the text left by the
  // first. Unlike the focus and key notices, these two take effect only after settle().
  for (const std::string_view name : {TerminalWindowView::didAwake, TerminalWindowView::willClose}) {
    const std::string title(name);
    tabs[1]->titleOverride = title;
    center.post(name, &desktop.view(tabs[1]));
    EXPECT_NE(model->tabs.get()[1].title, title) << name;
    desktop.settle();
    EXPECT_EQ(model->tabs.get()[1].title, title) << name;
  }

  const UUID p;
  // A change to the host's scope is enough: no notice is posted and no refresh called, yet the
  // current project follows on the next turn.
  tabs[0]->projectScope().projectId.set(p);
  EXPECT_EQ(model->currentProjectId.get(), std::nullopt);
  desktop.settle();
  EXPECT_EQ(model->currentProjectId.get(), p);
}

TEST(TerminalSidebarViewModel, MirrorsTheStoresAndTheBroadcastSet) {
  SidebarDesktop desktop;
  testing::RecordedBroadcastMembership broadcast;
  const std::vector<Controller> tabs = desktop.tabs(2);
  const auto model = desktop.model();
  SidebarDesktop::attach(*model, &desktop.view(tabs[0]));

  // Pins, recent folders and archives are compared without a settle() in between: the model copies
  // a store's change while the store reports it.
  desktop.pins.pin("pinned", "/pin", std::nullopt);
  EXPECT_EQ(model->pins.get(), desktop.pins.pins.get());
  desktop.recents.recordVisit("/visited");
  EXPECT_EQ(model->recentFolders.get(), desktop.recents.folders.get());
  desktop.archives.archive("old", std::nullopt);
  EXPECT_EQ(model->archives.get(), desktop.archives.archives.get());

  const UUID p;
  ProjectGitSnapshot snapshot;
  snapshot.branch = "main";
  desktop.directory.list = {projectWith(p, std::nullopt)};
  desktop.directory.snapshots = {{p, snapshot}};
  desktop.directory.changed.emit();
  EXPECT_EQ(model->projects.get().size(), 1U);
  EXPECT_EQ(model->projectGitSnapshots.get().at(p), snapshot);
  // The snapshot is already in the model's map, but without a current project there is none to
  // pick.
  EXPECT_EQ(model->currentProjectGitSnapshot(), std::nullopt);
  tabs[0]->projectScope().projectId.set(p);
  desktop.settle();
  EXPECT_EQ(model->currentProject()->id, p);
  EXPECT_EQ(model->currentProjectGitSnapshot(), snapshot);

  // Another tab of the same group broadcasting must not light up this sidebar; only the host
  // window's membership counts.
  broadcast.setBroadcasting(*tabs[1], true);
  desktop.settle();
  EXPECT_FALSE(model->isBroadcasting.get());
  broadcast.setBroadcasting(*tabs[0], true);
  // A change of membership from outside reaches the model on the next turn, so the flag is still
  // false here and true after settle().
  EXPECT_FALSE(model->isBroadcasting.get());
  desktop.settle();
  EXPECT_TRUE(model->isBroadcasting.get());
}

TEST(TerminalSidebarViewModel, TheBroadcastBarSwitchesItsHostWindowOnly) {
  SidebarDesktop desktop;
  testing::RecordedBroadcastMembership broadcast;
  const std::vector<Controller> tabs = desktop.tabs(2);
  // Without a host window there is nothing to switch, so the call leaves the set of members empty.
  const auto unattached = desktop.model();
  unattached->toggleBroadcast();
  EXPECT_TRUE(broadcast.members.empty());

  const auto model = desktop.model();
  SidebarDesktop::attach(*model, &desktop.view(tabs[1]));
  model->toggleBroadcast();
  EXPECT_EQ(broadcast.members, std::vector<BaseTerminalController*>{tabs[1].get()});
  // Switched through the model itself, the flag is right at once, without the turn of the queue
  // that an outside change needs.
  EXPECT_TRUE(model->isBroadcasting.get());
  model->toggleBroadcast();
  EXPECT_TRUE(broadcast.members.empty());
  EXPECT_FALSE(model->isBroadcasting.get());
}

TEST(TerminalSidebarViewModel, AReleasedModelLeavesNoObserverAndQueuedWorkFindsItGone) {
  SidebarDesktop desktop;
  testing::RecordedBroadcastMembership broadcast;
  const std::vector<Controller> tabs = desktop.tabs(2);
  auto model = desktop.model();
  SidebarDesktop::attach(*model, &desktop.view(tabs[0]));
  // Both sets of observers are counted while the model lives, so the silence expected at the end
  // is not due to observers that were never registered.
  EXPECT_EQ(model->globalObservers().size(), 3U);
  EXPECT_EQ(model->windowObservers().size(), 3U);
  NotificationCenter& center = NotificationCenter::shared();

  // Work queued for it: a notice, a scope change, a broadcast change, the
  // runtime retry.
  center.post(TerminalWindowView::didAwake, &desktop.view(tabs[1]));
  tabs[0]->projectScope().projectId.set(UUID());
  broadcast.setBroadcasting(*tabs[0], true);
  // No tab was given a runtime, so the attach scheduled a retry; with the three changes above,
  // this makes four kinds of work that may outlast the model.
  ASSERT_TRUE(model->runtimeRetryPending());
  const std::weak_ptr<Model> weak = model;
  model.reset();
  // If queued work held a strong reference, the model would still exist here. It must hold a weak
  // one and find nothing when it runs.
  ASSERT_TRUE(weak.expired());
  desktop.runtimeLookups = 0;
  // Two seconds reach past the half-second retry, which would look up runtimes if it still ran.
  desktop.windows.queue.advance(std::chrono::seconds(2));

  // And notices after it went.
  center.post(BaseTerminalController::focusedSurfaceChanged, static_cast<const BaseTerminalController*>(tabs[1].get()));
  center.post(BaseTerminalController::windowTitleChanged, static_cast<const BaseTerminalController*>(tabs[1].get()));
  center.post(WindowSystem::windowDidBecomeKey);
  center.post(Model::tabFilterModeChanged, nullptr, UserInfo{{"mode", std::string("all")}});
  desktop.pins.pin("after", "/after", std::nullopt);
  desktop.directory.changed.emit();
  desktop.settle();
  // Zero lookups cover both halves of the test, the queued work and the later notices, since a
  // refresh of the two tabs would raise the counter.
  EXPECT_EQ(desktop.runtimeLookups, 0);
}

}  // namespace
}  // namespace vorlix
