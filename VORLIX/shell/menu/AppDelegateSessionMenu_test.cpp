/*
 * Drives the File menu's session items through a real delegate and a real session store, with
 * scripted dialogs and a clock the test sets. Most tests call make(), some also launch(), then
 * open fake terminal windows and either call the delegate or trigger a menu item. Dialog answers
 * are scripted before the command, because the prompt runs as a task on the queue. titles() stands
 * for opening a menu, so it is also what refreshes the submenu and the enabled states before they
 * are checked. The store belongs to the fixture and outlives a delegate, so tests that loop over
 * several delegates clear it between rounds.
 */
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "base/SharedDateFormats.h"
#include "platform/testing/ScriptedInteraction.h"
#include "shell/AppDelegate.h"
#include "shell/testing/AppDelegateFixture.h"
#include "terminal/session/SessionStore.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using Kind = testing::ScriptedInteraction::Kind;

// A delegate whose session store keeps its file in the test's folder and
// reads a clock the test moves.
class SessionMenuTest : public testing::AppDelegateFixture {
 protected:
  // Both are handed over before a test calls make(), so the delegate works with the scripted
  // dialogs and with this store.
  SessionMenuTest() {
    Interaction::install(interaction);
    extra.sessions = &store;
  }

  Menu& file() { return *delegate->mainMenu().itemAt({"File"})->submenu; }
  Menu& reopenMenu() { return *delegate->mainMenu().itemAt({"File", "Reopen Session"})->submenu; }

  // As the menu shows when opened.
  std::vector<std::string> titles(Menu& menu) {
    // Showing a menu refills the submenu and validates the items. Several tests call titles() for
    // this effect alone and drop the texts.
    delegate->mainMenu().willShow(menu);
    std::vector<std::string> texts;
    for (const std::shared_ptr<MenuItem>& item : menu.items) texts.push_back(item->separator ? "-" : item->title);
    return texts;
  }

  // A shown terminal window, key unless told otherwise.
  std::shared_ptr<TerminalController> openWindow(bool key = true) {
    // Ordering the window front makes it visible, which saving requires. The key window is set by
    // hand on the fake desktop, so a window can be shown without being key.
    std::shared_ptr<TerminalController> controller = terminals.open();
    controller->window()->orderFront();
    if (key) terminals.desktop.key = controller->window();
    return controller;
  }

  // Chooses Save Session… as the script answers, and lets the dialog end.
  void saveSession() {
    delegate->saveSession();
    // The dialog runs as a task on this queue. If a warning follows, the task is still waiting for
    // its dismissal when this returns.
    queue.runUntilIdle();
  }

  // In the order of the store, which need not be the submenu's order.
  std::vector<std::string> namedSessions() const {
    std::vector<std::string> names;
    for (const TerminalSession& session : store.named.get()) names.push_back(session.name);
    return names;
  }

  testing::ScriptedInteraction interaction;
  // The data folder lies inside the test's own folder and no account home is given, which keeps
  // the sessions of the user running the test out of it.
  Environment environment{.variables = {{"XDG_DATA_HOME", (folder.path() / "data").string()}},
                          .user = ::getuid(),
                          .accountHome = [](uid_t) { return std::optional<std::string>(); },
                          .temporaryRoot = folder.path() / "tmp"};
  NotificationCenter notifications;
  Date clock = Date::fromSecondsSinceReferenceDate(800'000'000);
  // Declared last: the store points at the environment, the notifications and the clock, so they
  // must be built before it and destroyed after it.
  SessionStore store{
      {.environment = &environment, .queue = &queue, .notifications = &notifications, .now = [this] { return clock; }}};
};

TEST_F(SessionMenuTest, TheFileMenuGetsSaveBeforeAndReopenAfterRestoreOnce) {
  make();
  launch();
  const std::vector<std::string> expected = {"New Window", "New Tab", "-", "Split Right", "Split Left", "Split Down",
                                             "Split Up", "-", "Save Session…", "Restore Previous Session",
                                             "Reopen Session", "-"};
  std::vector<std::string> shown = titles(file());
  // Cuts the list to the first twelve entries, so items further down the File menu may change
  // without touching this test.
  shown.resize(expected.size());
  EXPECT_EQ(shown, expected);
  // launch() has already run the installer, so this is the second run.
  delegate->installSessionMenuItems();
  EXPECT_EQ(std::ranges::count(titles(file()), "Save Session…"), 1) << "a second run adds nothing";
  EXPECT_EQ(std::ranges::count(titles(file()), "Reopen Session"), 1);

  const MenuItem& save = *delegate->mainMenu().itemAt({"File", "Save Session…"});
  EXPECT_EQ(save.action, "saveSession:");
  EXPECT_EQ(save.target, MenuItemTarget::delegate);
  // Command has become control and option, while shift is kept.
  EXPECT_EQ(save.keyEquivalent, (KeyboardShortcut{KeyEquivalent("s"), {.control = true, .option = true, .shift = true}}));
  EXPECT_EQ(save.symbolName, "square.and.arrow.down.on.square");
  const MenuItem& reopen = *delegate->mainMenu().itemAt({"File", "Reopen Session"});
  // Without an action no validation row applies, which is why the item is expected to be enabled
  // below.
  EXPECT_FALSE(reopen.action);
  EXPECT_FALSE(reopen.keyEquivalent);
  EXPECT_EQ(reopen.symbolName, "clock.arrow.circlepath");
  EXPECT_TRUE(reopen.enabled);
  EXPECT_EQ(reopen.submenu->title, "Reopen Session");
}

TEST_F(SessionMenuTest, AFileMenuWithoutRestorePreviousSessionGetsNeitherItem) {
  make();
  // The restore item is the anchor for both insertions; once it is gone the installer returns
  // before adding anything.
  std::erase_if(file().items, [](const auto& item) { return item->action == "restorePreviousSession:"; });
  const std::vector<std::string> before = titles(file());
  delegate->installSessionMenuItems();
  EXPECT_EQ(titles(file()), before);
}

TEST_F(SessionMenuTest, SavingAsksForANameAndSavesOrSaysWhyNot) {
  struct Case {
    const char* what;
    bool window;
    // The field's text when Save is pressed.
    std::string typed;
    std::vector<std::string> saved;
    // The informative text of "Couldn't save session"; none: no message.
    std::optional<std::string> error;
  };
  // The first row also shows that the name is trimmed. The other two reach the two refusals in
  // turn: the name is checked before the store is asked to capture windows.
  const Case cases[] = {
      {"a name", true, "  work\n", {"work"}, std::nullopt},
      {"a name of spaces", true, "   ", {}, "Session name can't be empty."},
      {"no open window", false, "work", {}, "No open windows to capture."},
  };
  for (const Case& test : cases) {
    make();
    if (test.window) openWindow();
    // The scripted interaction lives through all three rounds, so the questions of earlier cases
    // are skipped by count.
    const std::size_t earlier = interaction.asked().size();
    // Button 0 is Save; the typed text replaces the proposed name.
    interaction.answerPrompt(0, test.typed);
    saveSession();
    EXPECT_EQ(namedSessions(), test.saved) << test.what;
    const std::vector<testing::ScriptedInteraction::Question> asked(interaction.asked().begin() + earlier,
                                                                    interaction.asked().end());
    // The prompt alone on success, the prompt and then the warning on failure.
    ASSERT_THAT(asked, SizeIs(test.error ? 2 : 1)) << test.what;
    const testing::ScriptedInteraction::Question& dialog = asked[0];
    EXPECT_EQ(dialog.kind, Kind::prompt) << test.what;
    EXPECT_EQ(dialog.message, "Save Session") << test.what;
    EXPECT_EQ(dialog.informative,
              "Capture every open window, tab, and split so you can reopen this exact layout later.")
        << test.what;
    EXPECT_THAT(dialog.buttons, ElementsAre("Save", "Cancel")) << test.what;
    EXPECT_EQ(dialog.placeholder, "Session name") << test.what;
    EXPECT_EQ(dialog.look.style, SheetStyle::informational) << test.what;
    EXPECT_EQ(dialog.look.fieldWidth, 260) << test.what;
    EXPECT_EQ(dialog.look.fieldHeight, 24) << test.what;
    if (test.error) {
      EXPECT_EQ(asked[1].kind, Kind::warning) << test.what;
      EXPECT_EQ(asked[1].message, "Couldn't save session") << test.what;
      EXPECT_EQ(asked[1].informative, *test.error) << test.what;
      // Modal without a key window; the fake waits until it is dismissed.
      EXPECT_EQ(asked[1].sheetOn.has_value(), test.window) << test.what;
      // Lets the waiting task finish before this round's delegate is torn down.
      interaction.dismissWarning();
      queue.runUntilIdle();
    }
    // The store is shared by the rounds; without this a saved "work" would show up in the next
    // case.
    store.named.set({});
    // Called by hand so that the next round can make a fresh delegate. GoogleTest calls it once
    // more after the test, so it has to bear being run twice.
    TearDown();
  }
}

TEST_F(SessionMenuTest, TheProposedNameIsSessionAndTheDateAndTimeAndIsSavedAsItStands) {
  make();
  openWindow();
  // Presses Save with the text left as proposed, so the saved name must equal the one offered.
  interaction.answerPromptAsOffered(0);
  // The proposed name uses the real time, not the fixture's clock, so the command is bracketed by
  // two readings.
  const Date before = Date::now();
  saveSession();
  const Date after = Date::now();
  ASSERT_THAT(interaction.asked(), SizeIs(1));
  const std::string offered = interaction.asked()[0].initialText;
  // The minute may turn while the dialog is made.
  EXPECT_THAT(offered, ::testing::AnyOf("Session " + formatDate(SharedDateFormat::mediumDateShortTime, before),
                                        "Session " + formatDate(SharedDateFormat::mediumDateShortTime, after)));
  EXPECT_THAT(namedSessions(), ElementsAre(offered));
}

TEST_F(SessionMenuTest, TheDialogIsASheetOfTheKeyWindowElseAWindowOfItsOwnAndCancelSavesNothing) {
  make();
  // Visible but not key: the first prompt therefore has no window to be a sheet of.
  const std::shared_ptr<TerminalController> shown = openWindow(false);
  // Button 1 is Cancel. The text is filled in all the same, to show that the button decides and
  // not the text.
  interaction.answerPrompt(1, "work");
  saveSession();
  // The same window is now key, so the second prompt must carry its id.
  terminals.desktop.key = shown->window();
  interaction.answerPrompt(1, "work");
  saveSession();
  ASSERT_THAT(interaction.asked(), SizeIs(2));
  EXPECT_FALSE(interaction.asked()[0].sheetOn.has_value());
  EXPECT_TRUE(interaction.asked()[1].sheetOn == shown->window()->id());
  EXPECT_THAT(namedSessions(), IsEmpty());
}

TEST_F(SessionMenuTest, TheReopenSubmenuListsTheNamedSessionsNewestFirstEachTimeItOpens) {
  make();
  launch();
  // With nothing saved the submenu shows one disabled line without an action, not an empty menu.
  EXPECT_THAT(titles(reopenMenu()), ElementsAre("No saved sessions"));
  EXPECT_FALSE(reopenMenu().items[0]->enabled);
  EXPECT_FALSE(reopenMenu().items[0]->action);

  openWindow();
  // Sets the clock before saving, so the session gets the given time. The id is returned because
  // two of the sessions share the name "work".
  const auto saveAt = [this](double seconds, std::string name) {
    clock = Date::fromSecondsSinceReferenceDate(seconds);
    return store.saveNamedSession(name).value().id;
  };
  const UUID first = saveAt(800'000'100, "work");
  const UUID second = saveAt(800'000'200, "work");
  // Saved at the same moment as the one before: after it, as stored.
  const UUID third = saveAt(800'000'200, "play");
  // The two saved at 800'000'200 come first and keep their stored order, work before play; the one
  // from 800'000'100 is last.
  EXPECT_THAT(titles(reopenMenu()), ElementsAre("work", "play", "work"));
  std::vector<UUID> ids;
  for (const std::shared_ptr<MenuItem>& item : reopenMenu().items) {
    EXPECT_EQ(item->action, "reopenNamedSession:");
    EXPECT_EQ(item->target, MenuItemTarget::responderChain);
    EXPECT_FALSE(item->keyEquivalent);
    EXPECT_TRUE(item->enabled);
    ids.push_back(std::get<UUID>(item->representedObject));
  }
  // The titles alone could not tell the two sessions named "work" apart; the ids prove which is
  // which.
  EXPECT_THAT(ids, ElementsAre(second, third, first));
}

TEST_F(SessionMenuTest, ChoosingASessionReopensItUnlessItWasRemovedSinceTheMenuOpened) {
  // The rounds differ in one step: whether the session is deleted between opening the menu and
  // choosing it.
  for (const bool removed : {false, true}) {
    store.named.set({});
    make();
    launch();
    openWindow();
    const UUID id = store.saveNamedSession("work").value().id;
    // Fills the submenu while the session still exists, so in the second round the item outlives
    // its session.
    titles(reopenMenu());
    if (removed) store.deleteSession(id);
    const std::size_t before = TerminalController::all().size();
    // trigger() is true in both rounds: the action is delivered even for a removed session, and
    // reopenNamedSession() then finds no match and returns.
    EXPECT_TRUE(delegate->mainMenu().trigger(*reopenMenu().items.at(0))) << "removed: " << removed;
    queue.runUntilIdle();
    // The saved layout holds one window, so reopening adds one controller; a removed session adds
    // none.
    EXPECT_EQ(TerminalController::all().size(), before + (removed ? 0 : 1)) << "removed: " << removed;
    TearDown();
  }
}

TEST_F(SessionMenuTest, SaveNeedsAShownWindowAndRestoreAnAutomaticSessionWithOne) {
  make();
  launch();
  // These references stay in use through the later titles() calls, which update the enabled state
  // of the same items.
  MenuItem& save = *delegate->mainMenu().itemAt({"File", "Save Session…"});
  MenuItem& restore = *delegate->mainMenu().itemAt({"File", "Restore Previous Session"});
  // Validation happens as the menu shows, so the states below are current only after this call.
  titles(file());
  EXPECT_FALSE(save.enabled);
  EXPECT_FALSE(restore.enabled);

  openWindow();
  titles(file());
  EXPECT_TRUE(save.enabled);
  EXPECT_FALSE(restore.enabled) << "no automatic session yet";
  // Captures the open window as the automatic session; a snapshot with a window in it is what
  // enables the restore item.
  store.autosaveSession(true);
  titles(file());
  EXPECT_TRUE(restore.enabled);

  const std::size_t before = TerminalController::all().size();
  EXPECT_TRUE(delegate->mainMenu().trigger(restore));
  queue.runUntilIdle();
  // The snapshot holds one window, and restoring adds it beside the one already open.
  EXPECT_EQ(TerminalController::all().size(), before + 1);
}

}  // namespace
}  // namespace vorlix
