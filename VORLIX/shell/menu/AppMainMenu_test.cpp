/*
 * Runs the main menu on the delegate fixture and checks what its items show, when they are enabled
 * and what triggering them does. Validation settles titles, marks and the enabled state, so tests
 * call titles(), which validates a menu as if it were being shown, before they read them. Actions
 * may post work, so the queue is run between an action and the check of its result. Some helpers
 * are installed for the whole process, such as the URL opener, the focused text and the undo
 * manager, and have to be taken out before the objects behind them go.
 */
#include "shell/menu/AppMainMenu.h"

#include <atomic>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/FullscreenStyle.h"
#include "base/NotificationCenter.h"
#include "bridge/ActionNames.h"
#include "bridge/OpenURL.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/testing/FakeFileManager.h"
#include "shell/menu/FocusedTextUndo.h"
#include "shell/menu/SettingsWindow.h"
#include "shell/testing/AppDelegateFixture.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A text field's own history: `steps` to undo, `undone` of them undone.
class RecordedTextUndo final : public TextUndoTarget {
 public:
  // Undo and redo each move one step between the two counts, so their sum stays what the test set.
  bool canUndo() const override { return steps > 0; }
  bool canRedo() const override { return undone > 0; }
  // Does not look at `steps`: an undo sent while there is nothing to undo would raise `undone` and
  // so show up in the test.
  void undo() override {
    --steps;
    ++undone;
  }
  void redo() override {
    ++steps;
    --undone;
  }
  // Empty when there is nothing to undo; redoActionName does the same, and the item then shows its
  // plain title, such as "Redo".
  std::string undoActionName() const override { return steps > 0 ? "Typing" : ""; }
  std::string redoActionName() const override { return undone > 0 ? "Typing" : ""; }

  int steps = 0;
  int undone = 0;
};

// Stands in for the installed opener as long as it lives and records addresses instead of opening
// them. It puts back the opener it found, so two of these have to go in the reverse order of their
// making.
class RecordedURLOpener final : public URLOpener {
 public:
  RecordedURLOpener() : previous_(URLOpener::installed()) { URLOpener::install(this); }
  ~RecordedURLOpener() override { URLOpener::install(previous_); }
  // A copy's destructor would also set the installed opener, and do so while the first recorder is
  // still in use.
  RecordedURLOpener(const RecordedURLOpener&) = delete;
  RecordedURLOpener& operator=(const RecordedURLOpener&) = delete;

  // The application asked for is dropped; both ways of opening add to one list, in the order of
  // the calls.
  void openWithApplication(const std::string& url, const std::string&) override { opened.push_back(url); }
  void openWithDefaultHandler(const std::string& url) override { opened.push_back(url); }

  std::vector<std::string> opened;

 private:
  URLOpener* previous_;
};

class AppMainMenuTest : public testing::AppDelegateFixture {
 protected:
  void TearDown() override {
    // The installed function refers to a RecordedTextUndo that is local to a test, so it is
    // removed before anything else is torn down.
    installFocusedTextUndo(nullptr);
    AppDelegateFixture::TearDown();
  }

  // Expects a top-level item with this title that has a submenu.
  Menu& menu(std::string_view title) { return *delegate->mainMenu().itemAt({std::string(title)})->submenu; }

  // The menu's titles as they show, after validation; a separator is "-".
  std::vector<std::string> titles(Menu& shown) {
    // Because this validates the items, some tests call titles() only to refresh their enabled
    // state, mark and title, and ignore the result.
    delegate->mainMenu().willShow(shown);
    std::vector<std::string> texts;
    for (const std::shared_ptr<MenuItem>& item : shown.items) texts.push_back(item->separator ? "-" : item->title);
    return texts;
  }

  // A terminal window of its own pane, key and focused on that pane.
  std::shared_ptr<TerminalController> keyTerminalWindow() {
    std::shared_ptr<TerminalController> controller = terminals.open();
    // The controller is told of the focused pane by hand, and the window is then made key. Items
    // that act on a pane need both to find it.
    controller->focusedSurfaceDidChange(controller->surfaceTree.get().surfaceAt(0));
    terminals.desktop.key = controller->window();
    return controller;
  }

  // A step of the application's history, as a new window leaves one.
  void registerApplicationStep(std::string name) {
    UndoManager& undo = delegate->undoManager();
    undo.registerUndo(std::make_shared<int>(0), [this] { ++application_steps_undone; });
    // The name belongs to the step registered just before, hence the order. The Undo item shows
    // it, as in "Undo Close Tab".
    undo.setActionName(std::move(name));
    queue.runUntilIdle();
  }

  // Lasts across the cases of one test, since they share the fixture object, so a test that counts
  // for each case sets it back to 0.
  int application_steps_undone = 0;
};

// The Help menu after the installer, as titles() gives it. The stretch from the first separator to
// "About VORLIX" is what the menu holds beforehand apart from its showHelp: item; the rest is put
// around it.
const std::vector<std::string> reworked_help = {
    "VORLIX Help", "VORLIX Docs on the Web", "-", "Check for Updates…", "About VORLIX", "-", "Show First-Run Tour",
    "What's New in VORLIX…", "Show Logs in File Manager", "Report a Bug or Request a Feature…"};

// Each case puts the Help menu into another state the installer may find, and expects the same ten
// titles after it. A second run must add nothing.
TEST_F(AppMainMenuTest, TheHelpInstallerReworksTheHelpMenuOnce) {
  struct Case {
    const char* what;
    void (*prepare)(Menu& root, Menu& help);
    int runs;
  };
  const Case cases[] = {
      {"found by identifier", [](Menu&, Menu&) {}, 1},
      {"without a showHelp: item",
       [](Menu&, Menu& help) { std::erase_if(help.items, [](const auto& item) { return item->action == "showHelp:"; }); },
       1},
      {"found by its title", [](Menu&, Menu& help) { help.identifier.reset(); }, 1},
      {"run twice", [](Menu&, Menu&) {}, 2},
  };
  for (const Case& test : cases) {
    make();
    Menu& help = menu("Help");
    test.prepare(delegate->mainMenu().root(), help);
    // Shows that the preparation took hold: the showHelp: item is gone, so the one found after the
    // installer has run is newly made.
    if (std::string(test.what) == "without a showHelp: item") {
      EXPECT_THAT(titles(help), ElementsAre("-", "Check for Updates…", "About VORLIX"));
    }
    for (int run = 0; run < test.runs; ++run) delegate->installHelpMenuItems();
    EXPECT_EQ(titles(help), reworked_help) << test.what;
    // The two help items differ in their way: the first goes along the responder chain and has the
    // key, the second goes straight to the delegate with showHelp:.
    const MenuItem& local = *help.items[0];
    EXPECT_EQ(local.action, "openHelpTab:") << test.what;
    EXPECT_EQ(local.target, MenuItemTarget::responderChain) << test.what;
    EXPECT_EQ(local.keyEquivalent, (KeyboardShortcut{KeyEquivalent("?"), {.control = true, .shift = true}})) << test.what;
    EXPECT_EQ(help.items[1]->action, "showHelp:") << test.what;
    EXPECT_EQ(help.items[1]->target, MenuItemTarget::delegate) << test.what;
    TearDown();
  }
}

TEST_F(AppMainMenuTest, TheLaunchInstallsTheItemsBuiltInCodeAndTellsTheBars) {
  make();
  int changes = 0;
  // Connected before the launch so that changes told during it are counted. The expectation is a
  // lower bound, as the launch may tell the bars more often.
  const Connection counted = delegate->mainMenu().changed.connect([&changes] { ++changes; });
  launch();
  EXPECT_GE(changes, 3);
  EXPECT_EQ(titles(menu("Help")), reworked_help);
  EXPECT_EQ(delegate->menuNewWindow->symbolName, "macwindow.badge.plus");
  EXPECT_EQ(delegate->menuFindParent->symbolName, "text.page.badge.magnifyingglass");
  std::vector<std::string> file = titles(menu("File"));
  // Only the seven titles from "Open Config" on are compared, so the items above it do not matter
  // here. The search has to succeed first, since the range is counted from its result.
  const auto open_config = std::ranges::find(file, "Open Config");
  ASSERT_NE(open_config, file.end());
  EXPECT_THAT(std::vector(open_config, open_config + 7),
              ElementsAre("Open Config", "-", "Export VORLIX Settings…", "Import VORLIX Settings…",
                          "Export Tab Transcript as .cast…", "Share Session…", "Reload Config"));
  // Their services are not in this build: greyed, never a click that does nothing.
  for (const std::string_view title : {"Export VORLIX Settings…", "Share Session…"}) {
    MenuItem& item = *delegate->mainMenu().itemAt({"File", std::string(title)});
    EXPECT_FALSE(item.enabled) << title;
    EXPECT_EQ(item.target, MenuItemTarget::delegate) << title;
    // trigger validates the item again and returns false before anything is performed.
    EXPECT_FALSE(delegate->mainMenu().trigger(item)) << title;
  }
}

// Moves one item, the read-only switch, through three states: no key window, a focused pane that
// answers, and a target that has no such action.
TEST_F(AppMainMenuTest, ItemsGoToTheFirstResponderThatAnswersTheirAction) {
  make();
  launch();
  MenuItem& readonly = *delegate->menuReadonly;
  MenuItem& reveal = *delegate->mainMenu().itemAt({"Help", "Show Logs in File Manager"});
  MenuItem& about = *delegate->menuAbout;
  titles(menu("View"));
  EXPECT_FALSE(readonly.enabled) << "no key window: no pane answers";
  const std::shared_ptr<TerminalController> controller = keyTerminalWindow();
  const std::shared_ptr<SurfaceViewModel> pane = controller->focusedSurface();
  titles(menu("View"));
  EXPECT_TRUE(readonly.enabled);
  EXPECT_EQ(readonly.state, MenuItemState::off);
  EXPECT_TRUE(delegate->mainMenu().trigger(readonly));
  // The queue runs before the pane's value is read. The mark on the item follows at the next
  // validation, which titles() below brings about.
  queue.runUntilIdle();
  EXPECT_TRUE(pane->readonly.get());
  titles(menu("View"));
  EXPECT_EQ(readonly.state, MenuItemState::on);

  // The pane's own action aimed at the delegate: the delegate has none.
  readonly.target = MenuItemTarget::delegate;
  // Validation with the new target finds nobody who answers, so the item is disabled and trigger
  // returns false. The pane stays read-only, which shows that the action did not reach it and
  // switch it back.
  EXPECT_FALSE(delegate->mainMenu().trigger(readonly));
  EXPECT_FALSE(readonly.enabled);
  EXPECT_TRUE(pane->readonly.get());

  titles(menu("Help"));
  EXPECT_TRUE(reveal.enabled);
  EXPECT_FALSE(about.enabled) << "no About window in this build";
  EXPECT_FALSE(delegate->mainMenu().itemAt({"Help", "VORLIX Help"})->enabled) << "no help panel in this build";
}

// One undo is sent while the application has a step, and the test looks at which history moved. A
// focused text field takes the undo even with nothing to undo: neither history moves then, so the
// application's step is not undone by someone who meant their typing.
TEST_F(AppMainMenuTest, UndoGoesToTheFocusedTextsOwnHistoryElseTheApplications) {
  struct Case {
    const char* what;
    bool text_field;
    int text_steps;
    int text_undone_after;
    int application_undone_after;
  };
  const Case cases[] = {
      {"a text field with nothing to undo", true, 0, 0, 0},
      {"a text field with a step", true, 1, 1, 0},
      {"a pane", false, 0, 0, 1},
  };
  for (const Case& test : cases) {
    make();
    launch();
    keyTerminalWindow();
    RecordedTextUndo text;
    text.steps = test.text_steps;
    // In the pane case nothing is installed, so there is no focused text and undo falls to the
    // application's history.
    if (test.text_field) installFocusedTextUndo([&text]() -> TextUndoTarget* { return &text; });
    application_steps_undone = 0;
    registerApplicationStep("New Window");
    // Called on the delegate and not through the menu item, so that validation cannot stop the
    // first case before undo has chosen a history.
    delegate->undo();
    EXPECT_EQ(text.undone, test.text_undone_after) << test.what;
    EXPECT_EQ(application_steps_undone, test.application_undone_after) << test.what;
    // The step can still be undone exactly when it was not undone just now.
    EXPECT_EQ(delegate->undoManager().canUndo(), test.application_undone_after == 0) << test.what;
    TearDown();
  }
}

// As the interface installs it, so that opening a window leaves its step.
TEST_F(AppMainMenuTest, UndoWithAPaneFocusedClosesTheNewWindowAgain) {
  // No pane asks before the undo closes it.
  make("confirm-close-surface = false");
  launch();
  // Installed before the window is opened, because opening it is what registers the step.
  BaseTerminalController::installUndoManager(&delegate->undoManager());
  ASSERT_TRUE(delegate->mainMenu().trigger(*delegate->menuNewWindow));
  queue.runUntilIdle();
  ASSERT_EQ(TerminalController::all().size(), 1u);
  TerminalController& opened = *TerminalController::all()[0];
  // The window came from the menu and not from keyTerminalWindow(), so its focus and key state are
  // set here in the same way.
  opened.focusedSurfaceDidChange(opened.surfaceTree.get().surfaceAt(0));
  terminals.desktop.key = opened.window();
  titles(menu("Edit"));
  EXPECT_EQ(delegate->menuUndo->title, "Undo New Window");
  EXPECT_TRUE(delegate->mainMenu().trigger(*delegate->menuUndo));
  // The list of windows is read only after the queue has run, so that closing work posted by the
  // undo is done.
  queue.runUntilIdle();
  EXPECT_THAT(TerminalController::all(), IsEmpty());
  // The pointer is held outside the test and the manager belongs to its delegate, so it is taken
  // out before the delegate goes.
  BaseTerminalController::installUndoManager(nullptr);
}

// The titles follow the history that Undo would act on. With no step the item reads "Undo" and is
// disabled, with a step "Close Tab" it reads "Undo Close Tab", and after that step is undone it is
// plain again.
TEST_F(AppMainMenuTest, TheUndoItemNamesTheStepItUndoes) {
  make();
  launch();
  MenuItem& undo = *delegate->menuUndo;
  MenuItem& redo = *delegate->menuRedo;
  titles(menu("Edit"));
  EXPECT_EQ(undo.title, "Undo");
  EXPECT_FALSE(undo.enabled);
  registerApplicationStep("Close Tab");
  titles(menu("Edit"));
  EXPECT_EQ(undo.title, "Undo Close Tab");
  EXPECT_TRUE(undo.enabled);
  // The step is undone within trigger: the count is checked next, with no run of the queue in
  // between.
  EXPECT_TRUE(delegate->mainMenu().trigger(undo));
  EXPECT_EQ(application_steps_undone, 1);
  titles(menu("Edit"));
  EXPECT_EQ(undo.title, "Undo");
  EXPECT_FALSE(undo.enabled);

  RecordedTextUndo text;
  text.steps = 1;
  // From here a text field is focused, so the name comes from its step. Nothing of the text has
  // been undone, so Redo stays plain and disabled.
  installFocusedTextUndo([&text]() -> TextUndoTarget* { return &text; });
  titles(menu("Edit"));
  EXPECT_EQ(undo.title, "Undo Typing");
  EXPECT_EQ(redo.title, "Redo");
  EXPECT_FALSE(redo.enabled);
}

// The log folder is there afterwards though the test does not make it, so it is shown in each
// case; the crash folder is shown only where the case has made it.
TEST_F(AppMainMenuTest, ShowingTheLogsShowsOnlyFoldersThatExist) {
  struct Case {
    const char* what;
    bool crash_folder;
    bool file_manager;
    std::size_t shown;
    std::size_t opened;
  };
  const Case cases[] = {
      {"no crash folder", false, true, 1, 0},
      {"a crash folder", true, true, 2, 0},
      {"no file manager", true, false, 2, 1},
  };
  for (const Case& test : cases) {
    testing::TemporaryFolder home;
    // HOME points to a temporary folder of this case, so the paths below are known and start out
    // empty.
    const Environment environment{.variables = {{"HOME", home.path().string()}}};
    const std::filesystem::path logs = home.path() / ".local/state/vorlix/logs";
    const std::filesystem::path crashes = home.path() / ".local/state/nimbrel/crash";
    if (test.crash_folder) std::filesystem::create_directories(crashes);
    testing::FakeFileManager files;
    // When false, the request is still recorded, but the folder is then handed to the URL opener.
    // Only the log folder goes there, even when the crash folder was asked for too.
    files.offers = test.file_manager;
    RecordedURLOpener opener;
    extra.environment = &environment;
    make();
    launch();
    EXPECT_TRUE(delegate->mainMenu().trigger(*delegate->mainMenu().itemAt({"Help", "Show Logs in File Manager"})));
    // One request carries all the folders, the logs first, and not one request for each.
    ASSERT_EQ(files.requests.size(), 1u) << test.what;
    std::vector<std::string> expected{fileURL(logs)};
    if (test.crash_folder) expected.push_back(fileURL(crashes));
    EXPECT_EQ(files.requests[0], expected) << test.what;
    EXPECT_TRUE(std::filesystem::is_directory(logs)) << test.what;
    EXPECT_EQ(opener.opened, test.opened == 0 ? std::vector<std::string>{} : std::vector{fileURL(logs)}) << test.what;
    TearDown();
    // `extra` holds a pointer to the local `environment`, so it is cleared before that variable
    // goes.
    extra.environment = nullptr;
  }
}

// The item is chosen three times but opens two addresses. The built-in one is checked by its
// scheme only, the one from the settings is opened as it stands, and "not an address" forms no URL
// and opens nothing, so the last address opened is still the one before it.
TEST_F(AppMainMenuTest, HelpOpensTheDocumentationAddressWhenItFormsAURL) {
  RecordedURLOpener opener;
  make();
  launch();
  MenuItem& docs = *delegate->mainMenu().itemAt({"Help", "VORLIX Docs on the Web"});
  ASSERT_TRUE(delegate->mainMenu().trigger(docs));
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_TRUE(opener.opened[0].starts_with("https://"));
  // The setting is read at each choice, so a new address counts without another launch.
  defaults.set("vorlix.help.docsURL", "https://docs.example/vorlix");
  delegate->mainMenu().trigger(docs);
  defaults.set("vorlix.help.docsURL", "not an address");
  delegate->mainMenu().trigger(docs);
  EXPECT_EQ(opener.opened.back(), "https://docs.example/vorlix");
  EXPECT_EQ(opener.opened.size(), 2u);
}

// New Tab has no window to join, so it opens one. New Window then adds a second and does not reuse
// the first.
TEST_F(AppMainMenuTest, NewTabWithoutAWindowOpensAWindow) {
  make();
  launch();
  ASSERT_THAT(TerminalController::all(), IsEmpty());
  EXPECT_TRUE(delegate->mainMenu().trigger(*delegate->menuNewTab));
  ASSERT_EQ(TerminalController::all().size(), 1u);
  EXPECT_EQ(TerminalController::all()[0]->nimbrel(), delegate->nimbrel);
  EXPECT_TRUE(delegate->mainMenu().trigger(*delegate->menuNewWindow));
  EXPECT_EQ(TerminalController::all().size(), 2u);
}

// Takes the key state from a terminal window to a settings window and back, and checks the mark,
// the window's level and the stored default at each stop.
TEST_F(AppMainMenuTest, FloatOnTopActsOnTheKeyTerminalWindowOnly) {
  make();
  launch();
  MenuItem& floating = *delegate->menuFloatOnTop;
  MenuItem& use_as_default = *delegate->menuUseAsDefault;
  testing::FakePlatformWindow settings;
  terminals.desktop.add(settings);
  // Sets the key window and posts the notice of it. The mark is read right after this without a
  // validation, so it is the notice that has to bring it up to date.
  const auto keyIs = [this](PlatformWindow& window) {
    terminals.desktop.key = &window;
    NotificationCenter::shared().post(windowDidBecomeKeyNotification);
  };

  const std::shared_ptr<TerminalController> controller = keyTerminalWindow();
  titles(menu("Window"));
  EXPECT_TRUE(floating.enabled);
  EXPECT_TRUE(use_as_default.enabled);
  ASSERT_TRUE(delegate->mainMenu().trigger(floating));
  EXPECT_EQ(floating.state, MenuItemState::on);
  EXPECT_EQ(controller->window()->level(), WindowLevel::floating);
  ASSERT_TRUE(delegate->mainMenu().trigger(use_as_default));
  // The default is taken from the window in front: while it floats, 3 is stored. The refused
  // trigger further down must leave that 3 as it is.
  EXPECT_EQ(defaults.integerValue("TerminalDefaultLevel"), 3);

  keyIs(settings);
  EXPECT_EQ(floating.state, MenuItemState::off) << "no terminal window is key";
  titles(menu("Window"));
  EXPECT_FALSE(floating.enabled);
  EXPECT_FALSE(use_as_default.enabled);
  EXPECT_FALSE(delegate->mainMenu().trigger(use_as_default));
  EXPECT_EQ(defaults.integerValue("TerminalDefaultLevel"), 3);

  keyIs(*controller->window());
  EXPECT_EQ(floating.state, MenuItemState::on) << "the floating window is key again";
  ASSERT_TRUE(delegate->mainMenu().trigger(floating));
  EXPECT_EQ(controller->window()->level(), WindowLevel::normal);
  ASSERT_TRUE(delegate->mainMenu().trigger(use_as_default));
  // For a window at the normal level the entry is removed and no number is stored.
  EXPECT_FALSE(defaults.object("TerminalDefaultLevel"));
  // `settings` is a local, so the desktop has to let go of it before the test ends.
  terminals.desktop.remove(settings);
}

// The bars are shown anew when the float-on-top mark changes, not on every
// change of key window.
TEST_F(AppMainMenuTest, AKeyWindowChangeTellsTheBarsOnlyOfANewFloatOnTopMark) {
  make();
  launch();
  testing::FakePlatformWindow settings;
  terminals.desktop.add(settings);
  const std::shared_ptr<TerminalController> controller = keyTerminalWindow();
  // The count runs 0, 1, 1, 2: nothing while the mark stays off, one when the floating window is
  // key, nothing more when it becomes key again, and one when the settings window takes the mark
  // away.
  int shown_anew = 0;
  // Connected after the launch and the opening of the window, so that their changes are not
  // counted.
  const Connection changed = delegate->mainMenu().changed.connect([&shown_anew] { ++shown_anew; });
  const auto keyIs = [this](PlatformWindow& window) {
    terminals.desktop.key = &window;
    NotificationCenter::shared().post(windowDidBecomeKeyNotification);
  };

  keyIs(settings);
  keyIs(*controller->window());
  EXPECT_EQ(shown_anew, 0) << "the mark stayed off";
  controller->window()->setLevel(WindowLevel::floating);
  keyIs(*controller->window());
  EXPECT_EQ(delegate->menuFloatOnTop->state, MenuItemState::on);
  EXPECT_EQ(shown_anew, 1);
  keyIs(*controller->window());
  EXPECT_EQ(shown_anew, 1) << "the mark stayed on";
  keyIs(settings);
  EXPECT_EQ(delegate->menuFloatOnTop->state, MenuItemState::off);
  EXPECT_EQ(shown_anew, 2);
  terminals.desktop.remove(settings);
}

// The reset item is disabled at scale 1.0 and shows any other scale of the table as a percentage,
// so 1.25 gives "(125%)". Zoom In stops at 2.0 and Zoom Out at 0.75, each one being still enabled
// a step before its end.
TEST_F(AppMainMenuTest, TheWindowZoomItemsFollowTheScale) {
  make();
  struct Case {
    std::string_view action;
    double scale;
    bool enabled;
    std::string title;
  };
  const Case cases[] = {
      {"windowZoomReset:", 1.0, false, "Actual Size"},
      {"windowZoomReset:", 1.25, true, "Actual Size (125%)"},
      {"windowZoomReset:", 0.75, true, "Actual Size (75%)"},
      {"windowZoomIn:", 1.75, true, "Zoom In"},
      {"windowZoomIn:", 2.0, false, "Zoom In"},
      {"windowZoomOut:", 0.85, true, "Zoom Out"},
      {"windowZoomOut:", 0.75, false, "Zoom Out"},
  };
  for (const Case& test : cases) {
    window_zoom.setLevel(test.scale);
    // The reset item starts from its plain title, so a percentage in it can only come from
    // validation. The other two start from the title expected, which validation must leave alone.
    MenuItem item{.title = test.action == "windowZoomReset:" ? "Actual Size" : test.title,
                  .action = std::string(test.action)};
    EXPECT_EQ(delegate->validateMenuItem(item), test.enabled) << test.action << " " << test.scale;
    EXPECT_EQ(item.title, test.title) << test.action << " " << test.scale;
  }
}

// The first half installs the item twice and finds it once, right after the settings item. The
// second half takes that neighbour away and checks the fallback place.
TEST_F(AppMainMenuTest, TheCLIInstallItemFollowsTheSettingsItemOnce) {
  make();
  delegate->installCLIMenuItem();
  delegate->installCLIMenuItem();
  const std::vector<std::string> edit = titles(menu("Edit"));
  EXPECT_EQ(std::ranges::count(edit, "Install vorlix-code CLI…"), 1);
  const auto settings = std::ranges::find(edit, "Preferences…");
  ASSERT_NE(settings, edit.end());
  EXPECT_EQ(*std::next(settings), "Install vorlix-code CLI…");
  MenuItem& item = *delegate->mainMenu().itemAt({"Edit", "Install vorlix-code CLI…"});
  EXPECT_EQ(item.identifier, "vorlixCodeInstallItem");
  EXPECT_EQ(item.target, MenuItemTarget::delegate);
  // No settings window in this build to open.
  EXPECT_FALSE(item.enabled);
  // The second half needs a menu without the installed item, so it starts from a new delegate.
  TearDown();

  make();
  // With another title the settings item is not found, so the installer falls back to the end of
  // the first group in the first menu.
  delegate->mainMenu().itemAt({"Edit", "Preferences…"})->title = "Options";
  delegate->installCLIMenuItem();
  Menu& first = *delegate->mainMenu().root().items.front()->submenu;
  const auto separator = std::ranges::find_if(first.items, [](const auto& shown) { return shown->separator; });
  // std::prev below needs an item in front of the separator.
  ASSERT_NE(separator, first.items.begin());
  EXPECT_EQ((*std::prev(separator))->title, "Install vorlix-code CLI…")
      << "without a settings item, before the first separator";
}

// The action leaves its request in the shared settings catalog, as a tab and a setting to reveal,
// and activates the application.
TEST_F(AppMainMenuTest, TheCLIInstallActionAsksForTheSettingsPaneOfTheInstaller) {
  make();
  // The catalog is shared, so it is first set to another tab; the tab expected below can then only
  // come from the action.
  SettingsCatalog::shared().selectedTab = "general";
  delegate->installVorlixCodeCLIAction();
  EXPECT_EQ(SettingsCatalog::shared().selectedTab, "aiAgent");
  EXPECT_EQ(SettingsCatalog::shared().revealedSetting, "aiAgent.cli.install");
  EXPECT_THAT(windows.calls, ::testing::Contains("activate"));
}

// The desktop is asked once, some time after the launch, and the menu reads the answer kept from
// then on. Until there is an answer the item is offered, and it is also offered when no default
// application is known.
TEST_F(AppMainMenuTest, SetAsDefaultTerminalIsOfferedUnlessThisApplicationIsTheDefault) {
  struct Case {
    std::optional<std::string> current;
    bool enabled;
  };
  const std::string own = "file:///usr/share/applications/vorlix.desktop";
  const Case cases[] = {
      {own, false},
      {"file:///usr/share/applications/xterm.desktop", true},
      {std::nullopt, true},
  };
  for (const Case& test : cases) {
    // Atomic, so that the query may be counted on another thread than the one that reads the
    // count.
    std::atomic<int> asked = 0;
    extra.defaultTerminal = DefaultTerminalQuery{.defaultApplication =
                                                     [&test, &asked] {
                                                       ++asked;
                                                       return test.current;
                                                     },
                                                 .thisApplication = [&own] { return std::optional(own); }};
    make();
    // The kept answer has no value until the desktop has replied, which is different from the
    // reply "not the default".
    const auto answered = [this] { return delegate->defaultTerminalAnswer().isThisApplicationDefault().has_value(); };
    launch();
    EXPECT_EQ(asked, 0) << "not asked while the first window opens";
    EXPECT_TRUE(delegate->validateMenuItem(*delegate->menuSetAsDefaultTerminal)) << "offered until answered";
    // Moves the queue's clock past the delay, so the test does not sit through it; runUntil then
    // waits for the reply itself.
    queue.advance(AppDelegate::defaultTerminalQueryDelay);
    ASSERT_TRUE(queue.runUntil(answered)) << "asked once the launch settled";
    // Stands for three openings of the menu. None of them may add to `asked`.
    for (int opening = 0; opening < 3; ++opening) {
      EXPECT_EQ(delegate->validateMenuItem(*delegate->menuSetAsDefaultTerminal), test.enabled)
          << test.current.value_or("none");
    }
    EXPECT_EQ(asked, 1) << "the menu reads the answer kept, never the desktop";
    TearDown();
  }
}

// `outside` is a pane that belongs to no terminal window. A new tab needs a window to join, so a
// request from this pane, or from no sender, opens nothing; a new window needs none, so the same
// pane does get one.
TEST_F(AppMainMenuTest, TheCoresNewTabRequestsOnlyComeFromStandardTerminalWindows) {
  make();
  launch();
  const std::shared_ptr<SurfaceViewModel> outside = terminals.pane();
  NotificationCenter::shared().post(Notifications::newTab, outside.get());
  NotificationCenter::shared().post(Notifications::newTab, nullptr);
  queue.runUntilIdle();
  EXPECT_THAT(TerminalController::all(), IsEmpty()) << "no window was opened for a request nobody can place";

  NotificationCenter::shared().post(Notifications::newWindow, outside.get());
  queue.runUntilIdle();
  ASSERT_EQ(TerminalController::all().size(), 1u) << "a window of the defaults";
  EXPECT_EQ(TerminalController::all()[0]->nimbrel(), delegate->nimbrel);
}

// The sender names the pane, and its window is where the tab belongs. A tab is a window with its
// own controller, so there are two controllers and one group of two windows.
TEST_F(AppMainMenuTest, TheCoresNewTabRequestFromAPaneOfATerminalWindowJoinsItsGroup) {
  make();
  launch();
  const std::shared_ptr<TerminalController> controller = keyTerminalWindow();
  NotificationCenter::shared().post(Notifications::newTab, controller->focusedSurface().get());
  queue.runUntilIdle();
  ASSERT_EQ(TerminalController::all().size(), 2u);
  const TabGroup* const group = controller->window()->tabGroup();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->windows().size(), 2u);
}

// The mark is changed by the quick terminal's notice and read without validating the menu.
TEST_F(AppMainMenuTest, TheQuickTerminalItemFollowsItsVisibility) {
  make();
  launch();
  const std::shared_ptr<QuickTerminalController> quick = delegate->quickController();
  ASSERT_NE(quick, nullptr);
  MenuItem& item = *delegate->menuQuickTerminal;
  // The quick terminal starts hidden, so three toggles show it, hide it and show it again, and the
  // loop ends with the mark on.
  for (const bool shown : {true, false, true}) {
    quick->toggle();
    queue.runUntilIdle();
    EXPECT_EQ(item.state, shown ? MenuItemState::on : MenuItemState::off);
  }
  // Another sender is not the delegate's quick terminal.
  const int other = 0;
  // Hiding turns the mark off. The notice after it comes from another sender and must leave the
  // mark as it is.
  quick->hide();
  NotificationCenter::shared().post("QuickTerminalDidChangeVisibility", &other);
  EXPECT_EQ(item.state, MenuItemState::off);
}

// The item needs a pane in the key window to answer it, so it is disabled until there is one.
TEST_F(AppMainMenuTest, EnterFullScreenTakesTheKeyWindowFullScreenThroughItsPane) {
  make();
  launch();
  MenuItem& item = *delegate->menuToggleFullScreen;
  titles(menu("View"));
  EXPECT_FALSE(item.enabled) << "no key window: nothing to take full screen";
  const std::shared_ptr<TerminalController> controller = keyTerminalWindow();
  titles(menu("View"));
  EXPECT_TRUE(item.enabled);
  EXPECT_TRUE(delegate->mainMenu().trigger(item));
  // The window's full-screen style is looked at only after the queue has run, when the request has
  // gone its way from the pane to the window.
  queue.runUntilIdle();
  // The core's own request, in the configured (native) mode, reached the window.
  ASSERT_NE(controller->fullscreenStyle, nullptr);
  EXPECT_EQ(controller->fullscreenStyle->fullscreenMode(), FullscreenMode::native);
  const testing::FakeTerminalWindowView* const view = terminals.viewOf(*controller);
  ASSERT_NE(view->fullscreen, nullptr);
  // Exactly one toggle: a second one would take the window out of full screen again.
  EXPECT_EQ(view->fullscreen->nativeToggles(), 1);
}

TEST_F(AppMainMenuTest, SecureKeyboardEntryShowsUnavailableAndSaysWhy) {
  make();
  launch();
  // A pane is in focus here, so the item is not disabled merely for want of a window.
  keyTerminalWindow();
  MenuItem& item = *delegate->menuSecureInput;
  titles(menu("Edit"));
  EXPECT_FALSE(item.enabled);
  EXPECT_EQ(item.toolTip, "Secure keyboard entry is not available on Linux: the desktop has no such switch.");
  // The disabled item is not performed, so the delegate must hold no request for secure input
  // afterwards.
  EXPECT_FALSE(delegate->mainMenu().trigger(item));
  EXPECT_FALSE(delegate->secureInputRequested());
}

}  // namespace
}  // namespace vorlix
