/*
 * Runs the store on a made-up desktop whose windows, clock, queue and notifications the tests
 * control. A test typically opens windows, makes a store over the same desktop, then checks the
 * published sessions or the JSON the store wrote. The timer fires when the test advances the
 * queue, while saved dates come from the desktop's clock, which is set by hand. The desktop is
 * declared before the store in each test, so the store is destroyed first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Base64.h"
#include "base/UndoManager.h"
#include "bridge/testing/CoreForTests.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/session/SessionStore.h"
#include "terminal/testing/SessionDesktop.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using testing::SessionDesktop;
using namespace std::chrono_literals;

// The tests open windows under known titles, which come back as each tab's override, so a list of
// titles shows both which tabs were captured and in what order. A tab without an override gives an
// empty optional, not a gap.
std::vector<std::optional<std::string>> titlesOf(const TerminalSessionWindow& window) {
  std::vector<std::optional<std::string>> titles;
  std::ranges::transform(window.tabs, std::back_inserter(titles), &TerminalSessionTab::titleOverride);
  return titles;
}

// Panes that print the folder they start in.
constexpr std::string_view printsItsFolder = "command = /bin/sh -c 'pwd; exec sleep 1000'\n";

// The first line the pane printed.
std::string startedIn(SessionDesktop& desktop, const SurfaceViewModel& pane) {
  std::string row;
  // The shell prints some time after the pane is made, so the queue runs until the first row has
  // text. A viewport of "/tmp" and a newline gives a row of "/tmp"; with no newline, find returns
  // npos and the whole text is the row.
  desktop.windows.queue.runUntil([&] {
    const std::string text = testing::viewportText(pane.surface());
    row = text.substr(0, text.find('\n'));
    return !row.empty();
  });
  return row;
}

std::string fileText(SessionStore& store) {
  // Writes are only queued by the store. Without waiting for them here, the file could be missing
  // or still hold an earlier state.
  store.persistQueue().sync();
  std::ifstream file(store.fileURL());
  return {std::istreambuf_iterator<char>(file), {}};
}

TEST(SessionStore, OneFrameOfTwoPagesIsOneWindowOfTwoTabsWhicheverPageComesFirst) {
  for (const bool tabFirst : {false, true}) {
    SessionDesktop desktop;
    const auto first = desktop.window("first");
    desktop.tab(*first, "second");
    desktop.window("alone");
    // Puts the second page ahead of the first in the desktop's list. The expected titles stay the
    // same, so tab order has to come from the strip and not from the order in which windows are
    // listed.
    if (tabFirst) std::swap(desktop.windows.desktop.windowList[0], desktop.windows.desktop.windowList[1]);
    const std::vector<TerminalSessionWindow> windows = desktop.makeStore()->captureWindows(true);
    ASSERT_EQ(windows.size(), 2u) << "tab first: " << tabFirst;
    EXPECT_THAT(titlesOf(windows[0]), ElementsAre("first", "second"));
    EXPECT_THAT(titlesOf(windows[1]), ElementsAre("alone"));
  }
}

TEST(SessionStore, AHiddenFrameIsLeftOutAMinimisedOneKeptANonRestorableOneOnlyInNamedSessions) {
  SessionDesktop desktop;
  // A closed window must add nothing to either capture below, whereas the minimised one must
  // appear in both.
  desktop.window("hidden")->window()->close();
  const auto minimised = desktop.window("minimised");
  desktop.windows.viewOf(*minimised)->miniaturized = true;
  // Running its own command is what makes this window non-restorable: it is absent from the
  // automatic capture and comes second, after "minimised", in the named one.
  SurfaceConfiguration command;
  command.command = "top";
  desktop.window("command", command);
  const std::unique_ptr<SessionStore> store = desktop.makeStore();

  const std::vector<TerminalSessionWindow> automatic = store->captureWindows(true);
  ASSERT_EQ(automatic.size(), 1u);
  EXPECT_THAT(titlesOf(automatic[0]), ElementsAre("minimised"));
  const std::vector<TerminalSessionWindow> named = store->captureWindows(false);
  ASSERT_EQ(named.size(), 2u);
  EXPECT_THAT(titlesOf(named[1]), ElementsAre("command"));
}

TEST(SessionStore, TheTimerWritesOnlyChangesWhileSleepAndQuitAlwaysWrite) {
  SessionDesktop desktop;
  const auto controller = desktop.window("one");
  const std::unique_ptr<SessionStore> store = desktop.makeStore();
  store->startAutoCapture(60s);
  // Reads the date through value(), which throws while there is no automatic session, so it is
  // first called after the check that one exists.
  const auto savedAt = [&] { return store->autoSnapshot.get().value().savedAt; };

  // One full interval fires the timer once. No earlier layout exists to compare with, so this
  // unforced save is written.
  desktop.windows.queue.advance(60s);
  ASSERT_TRUE(store->autoSnapshot.get());
  const UUID id = store->autoSnapshot.get()->id;
  const Date first = savedAt();
  // The clock moves along with the timer so that a needless save would show: it would carry first
  // + 60 and the comparison below would fail.
  desktop.clock = Date::fromSecondsSinceReferenceDate(first.secondsSinceReferenceDate() + 60);
  desktop.windows.queue.advance(60s);
  desktop.notifications.post(SessionStore::willResignActiveNotification);
  EXPECT_EQ(savedAt(), first) << "an unchanged layout was saved again";

  // The layout is still the same, yet sleep saves it, so the date now moves to 60 seconds after
  // the first.
  desktop.notifications.post(SessionStore::willSleepNotification);
  EXPECT_EQ(savedAt(), desktop.clock);
  desktop.clock = Date::fromSecondsSinceReferenceDate(first.secondsSinceReferenceDate() + 120);
  // A forced save, again of an unchanged layout, moves the date to first + 120. The session is
  // updated in place, which is why the id read after the first save still holds.
  store->autosaveSession(true);
  EXPECT_EQ(savedAt(), desktop.clock);
  EXPECT_EQ(store->autoSnapshot.get()->id, id) << "the automatic session keeps its id";
  EXPECT_EQ(store->autoSnapshot.get()->name, "auto");

  // A new title counts as a changed layout, so the same notice that wrote nothing above now saves.
  controller->titleOverride = "renamed";
  desktop.notifications.post(SessionStore::willResignActiveNotification);
  EXPECT_THAT(titlesOf(store->autoSnapshot.get()->windows.at(0)), ElementsAre("renamed"));

  // Closing every window keeps the last layout.
  controller->window()->close();
  // The timer fires with no window open. An empty capture must not replace the stored one, or the
  // last layout would be lost.
  desktop.windows.queue.advance(60s);
  EXPECT_THAT(titlesOf(store->autoSnapshot.get()->windows.at(0)), ElementsAre("renamed"));
}

TEST(SessionStore, NeverSavesNoAutomaticSessionNorRestoresItWhileNamedSessionsWork) {
  SessionDesktop desktop("window-save-state = never");
  desktop.window("one");
  const std::unique_ptr<SessionStore> store = desktop.makeStore();
  store->startAutoCapture(60s);
  desktop.windows.queue.advance(60s);
  desktop.notifications.post(SessionStore::willSleepNotification);
  desktop.notifications.post(SessionStore::willResignActiveNotification);
  // Even a forced save obeys the setting, after the timer and both notices have been tried.
  store->autosaveSession(true);
  EXPECT_FALSE(store->autoSnapshot.get());
  // The file exists because the store writes once when made. Having no automatic session means the
  // key is absent, not null.
  EXPECT_FALSE(nlohmann::json::parse(fileText(*store)).contains("auto"));

  // The setting governs the automatic session alone: saving and reopening by name go on as usual.
  const std::optional<TerminalSession> named = store->saveNamedSession("work");
  ASSERT_TRUE(named);
  EXPECT_TRUE(store->restore(*named));
  EXPECT_FALSE(store->restoreAutoSnapshot());
}

TEST(SessionStore, NamesAreTrimmedBlankOnesGiveNoSessionAndNamesMayRepeat) {
  SessionDesktop desktop;
  const std::unique_ptr<SessionStore> store = desktop.makeStore();
  // Asked before any window is opened, with a valid name, so that only the lack of windows can be
  // the reason for no session.
  EXPECT_FALSE(store->saveNamedSession("work")) << "no window to capture";
  desktop.window("one");
  // Spaces, newlines and tabs are all trimmed, which leaves no name although a window is now open.
  EXPECT_FALSE(store->saveNamedSession(" \n\t "));
  const UUID project;
  ASSERT_TRUE(store->saveNamedSession("  work\n", project));
  ASSERT_TRUE(store->saveNamedSession("work"));
  // This refers to the store's own list and is no copy, so it is taken after both saves.
  const std::vector<TerminalSession>& named = store->named.get();
  ASSERT_EQ(named.size(), 2u);
  EXPECT_EQ(named[0].name, "work");
  EXPECT_EQ(named[0].projectId, project);
  EXPECT_EQ(named[1].name, "work");
  // Sessions may share a name, so only the id tells them apart; deleting goes by id for the same
  // reason.
  EXPECT_NE(named[0].id, named[1].id);
  EXPECT_EQ(named[0].savedAt, desktop.clock);
}

TEST(SessionStore, DeletingIsUndoneAtTheOldPositionAndRedone) {
  SessionDesktop desktop;
  desktop.window("one");
  const std::unique_ptr<SessionStore> store = desktop.makeStore();
  for (const char* name : {"a", "b", "c"}) store->saveNamedSession(name);
  // A copy, because the ids are needed after the store's own list has changed.
  const std::vector<TerminalSession> all = store->named.get();
  const auto names = [&] {
    std::vector<std::string> list;
    for (const TerminalSession& session : store->named.get()) list.push_back(session.name);
    return list;
  };

  // A fresh id matches no session. The call must not leave an undo step that would do nothing.
  store->deleteSession(UUID());
  EXPECT_FALSE(desktop.delegate.undoManager().canUndo()) << "nothing deleted, nothing to undo";
  // Takes the middle session, "b", so that the position is tested: an undo that merely appended it
  // would give a, c, b.
  store->deleteSession(all[1].id);
  EXPECT_THAT(names(), ElementsAre("a", "c"));
  EXPECT_EQ(desktop.delegate.undoManager().undoActionName(), "Delete Session");
  desktop.delegate.undoManager().undo();
  EXPECT_THAT(names(), ElementsAre("a", "b", "c"));
  EXPECT_EQ(nlohmann::json::parse(fileText(*store))["named"].size(), 3u) << "the undo is written too";
  // Redo deletes "b" again, so undoing has to register the opposite step in its turn.
  desktop.delegate.undoManager().redo();
  EXPECT_THAT(names(), ElementsAre("a", "c"));
}

TEST(SessionStore, ForgettingAProjectDropsItsSessionsAndUnbindsAutomaticTabs) {
  SessionDesktop desktop;
  const UUID project;
  const UUID other;
  const auto controller = desktop.window("one");
  // Binds the window before the automatic capture, so that the captured tab carries the project
  // that is forgotten later.
  controller->setProjectScope(project, std::nullopt);
  const std::unique_ptr<SessionStore> store = desktop.makeStore();
  // All three sessions capture the same window and differ only in the project passed here, so it
  // is the session's own project that decides which one is dropped.
  store->saveNamedSession("mine", project);
  store->saveNamedSession("theirs", other);
  store->saveNamedSession("nobody's");
  store->autosaveSession(true);
  ASSERT_EQ(store->autoSnapshot.get()->windows.at(0).tabs.at(0).projectId, project);

  store->forgetProject(project);
  std::vector<std::string> names;
  for (const TerminalSession& session : store->named.get()) names.push_back(session.name);
  EXPECT_THAT(names, ElementsAre("theirs", "nobody's"));
  EXPECT_EQ(store->autoSnapshot.get()->windows.at(0).tabs.at(0).projectId, std::nullopt);
  // Only the binding goes. The tab itself stays in the automatic session with its title.
  EXPECT_EQ(store->autoSnapshot.get()->windows.at(0).tabs.at(0).titleOverride, "one");
}

TEST(SessionStore, ASessionOfEmptyWindowsOpensNothingAndLeavesTheApplicationAlone) {
  SessionDesktop desktop;
  // The application starts inactive, so a restore that brought it forward would show in the
  // activation count.
  desktop.windows.desktop.active = false;
  const std::unique_ptr<SessionStore> store = desktop.makeStore();
  // Two windows without tabs: there are windows to go through, but none that can be opened.
  const TerminalSession empty{.id = UUID(), .name = "empty", .savedAt = desktop.clock, .windows = {{}, {}}, .projectId = std::nullopt};
  EXPECT_FALSE(store->restore(empty));
  EXPECT_TRUE(desktop.windows.views.empty());
  EXPECT_EQ(desktop.windows.desktop.activations, 0);
}

TEST(SessionStore, ADamagedTreeReopensOneFreshPaneInTheTabsFolderOrTheDefaultOne) {
  for (const std::optional<std::string>& folder : {std::optional<std::string>("/tmp"), std::optional<std::string>(""),
                                                  std::optional<std::string>()}) {
    SessionDesktop desktop(printsItsFolder);
    const std::unique_ptr<SessionStore> store = desktop.makeStore();
    // JSON that breaks off inside a leaf, so it cannot be parsed and the tab has to fall back to
    // one new pane.
    const std::string damaged = "{\"version\": 1, \"root\": {\"view\": ";
    const TerminalSessionTab tab{.splitTreeData = std::vector<std::uint8_t>(damaged.begin(), damaged.end()),
                                 .titleOverride = "kept",
                                 .projectId = std::nullopt,
                                 .workingDirectory = folder,
                                 .tabScopeId = std::nullopt};
    // One window holding the same tab twice, so the fallback is tried both for the window's first
    // page and for a tab added to it.
    const TerminalSession session{.id = UUID(), .name = "s", .savedAt = desktop.clock, .windows = {{{tab, tab}}}, .projectId = std::nullopt};
    EXPECT_TRUE(store->restore(session));
    desktop.windows.queue.runUntilIdle();
    const std::vector<TerminalController*> opened = TerminalController::all();
    ASSERT_EQ(opened.size(), 2u) << "a window and its tab";
    // The default folder depends on where the tests run, so it is read from a pane made without a
    // folder and not written down as a fixed path.
    const std::shared_ptr<SurfaceViewModel> plain = desktop.windows.pane();
    const std::string expected = folder && !folder->empty() ? *folder : startedIn(desktop, *plain);
    for (const TerminalController* controller : opened) {
      const std::shared_ptr<SurfaceViewModel> pane = controller->surfaceTree.get().surfaceAt(0);
      ASSERT_NE(pane, nullptr);
      // No second leaf, so each tab reopened with exactly one pane.
      EXPECT_EQ(controller->surfaceTree.get().surfaceAt(1), nullptr);
      EXPECT_EQ(startedIn(desktop, *pane), expected) << folder.value_or("(none)");
      EXPECT_EQ(controller->titleOverride, "kept");
    }
    // Checked first because two windows without a group would both give null and pass the
    // comparison that follows.
    EXPECT_NE(opened[0]->window()->tabGroup(), nullptr);
    EXPECT_EQ(opened[0]->window()->tabGroup(), opened[1]->window()->tabGroup());
  }
}

TEST(SessionStore, ReopeningGivesPanesOfLiveIdsFreshOnesAndKeepsTheirFolders) {
  SessionDesktop desktop(printsItsFolder);
  const auto controller = desktop.window("one");
  const std::shared_ptr<SurfaceViewModel> live = controller->surfaceTree.get().surfaceAt(0);
  // Set by hand, since the shell did not start there. The saved tab must take the pane's current
  // folder, which the reopened shell then starts in.
  live->pwd.set("/tmp");
  const std::unique_ptr<SessionStore> store = desktop.makeStore();
  const std::optional<TerminalSession> saved = store->saveNamedSession("work");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->windows.at(0).tabs.at(0).workingDirectory, "/tmp");

  ASSERT_TRUE(store->restore(*saved));
  desktop.windows.queue.runUntilIdle();
  // The original window is still open and listed first; the reopened one is at index 1.
  const std::vector<TerminalController*> opened = TerminalController::all();
  ASSERT_EQ(opened.size(), 2u);
  const std::shared_ptr<SurfaceViewModel> reopened = opened[1]->surfaceTree.get().surfaceAt(0);
  // The saved tree records the id of a pane that is still live, and two panes must not share one.
  EXPECT_NE(reopened->id, live->id);
  EXPECT_EQ(startedIn(desktop, *reopened), "/tmp");
  EXPECT_EQ(opened[1]->titleOverride, "one");
}

TEST(SessionStore, TheFileHoldsDatesAsSecondsSince2001AndTreesAsBase64OfTheirJSON) {
  SessionDesktop desktop;
  const auto controller = desktop.window("one");
  const std::unique_ptr<SessionStore> store = desktop.makeStore();
  store->saveNamedSession("work");
  const nlohmann::json file = nlohmann::json::parse(fileText(*store));
  const nlohmann::json& session = file["named"][0];
  // The desktop's clock starts at this value. The half second shows that fractions reach the file
  // unrounded.
  EXPECT_EQ(session["savedAt"].get<double>(), 800'000'000.5);
  // A session without a project leaves the key out instead of writing null.
  EXPECT_FALSE(session.contains("projectId"));
  const std::optional<std::vector<std::uint8_t>> tree =
      base64Decode(session["windows"][0]["tabs"][0]["splitTreeData"].get<std::string>());
  ASSERT_TRUE(tree);
  const nlohmann::json coded = nlohmann::json::parse(tree->begin(), tree->end());
  EXPECT_EQ(coded["version"], 1);
  // With a single pane the root is the leaf itself, with no split above it.
  EXPECT_EQ(coded["root"]["view"]["uuid"], controller->surfaceTree.get().surfaceAt(0)->id.string());
  EXPECT_EQ(session["windows"][0]["tabs"][0]["tabScopeId"], controller->tabScopeId().string());

  // The file reads back as it was written.
  const std::unique_ptr<SessionStore> reloaded = desktop.makeStore();
  // The second store loads the file when it is made. The first one's writes were already waited
  // for in fileText, so the file is complete.
  EXPECT_EQ(reloaded->named.get(), store->named.get());
}

TEST(SessionStore, AnUndecodableFileIsBackedUpBeforeItIsReplaced) {
  SessionDesktop desktop;
  const std::filesystem::path data = desktop.windows.folder.path() / "data" / "vorlix";
  // The file has to be in place before the store is made, because loading happens in its
  // constructor.
  std::filesystem::create_directories(data);
  // Valid JSON of the wrong shape: the id is the number 3 and not a UUID's text, so it parses but
  // does not decode.
  std::ofstream(data / "sessions.json") << "{\"named\": [{\"id\": 3}]}";
  const std::unique_ptr<SessionStore> store = desktop.makeStore();
  ASSERT_EQ(store->fileURL(), data / "sessions.json");
  // The write made on construction replaces the file with an empty store: an empty list and no
  // automatic session.
  EXPECT_EQ(nlohmann::json::parse(fileText(*store)), (nlohmann::json{{"named", nlohmann::json::array()}}));
  std::vector<std::string> backups;
  for (const auto& entry : std::filesystem::directory_iterator(data / "backups")) {
    std::ifstream copy(entry.path());
    backups.emplace_back(std::istreambuf_iterator<char>(copy), std::istreambuf_iterator<char>());
  }
  // Exactly one backup, holding the old text character for character. Its file name is left open.
  EXPECT_THAT(backups, ElementsAre("{\"named\": [{\"id\": 3}]}"));
}

TEST(SessionStore, ReferencedTabScopesAreThoseOfEveryStoredTab) {
  SessionDesktop desktop;
  const auto first = desktop.window("one");
  const std::unique_ptr<SessionStore> store = desktop.makeStore();
  store->saveNamedSession("work");
  // Closed before the automatic save, so the first scope is held only by the named session and the
  // second only by the automatic one. The result must be the union of both.
  first->window()->close();
  const auto second = desktop.window("two");
  store->autosaveSession(true);
  EXPECT_EQ(store->referencedTabScopeIds(), (std::set<UUID>{first->tabScopeId(), second->tabScopeId()}));
}

}  // namespace
}  // namespace vorlix
