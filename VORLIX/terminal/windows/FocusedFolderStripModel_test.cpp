/*
 * Checks what a FocusedFolderStripModel reports for a folder and its panes (path, branch, titles,
 * help text, menu) and the actions behind them. Simple cases wrap the model in Strip, with a stub
 * project list where a branch is wanted; pane cases add the TerminalWindows harness, whose queue
 * runs pending work. The prompt cases run a real shell in a pane, so they wait for text in the
 * viewport before they act on it. The static actions need no model instance and are judged by what
 * the fake pasteboards, openers and sounds recorded.
 */
#include "terminal/windows/FocusedFolderStripModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/testing/TemporaryFolder.h"
#include "bridge/OpenURL.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/testing/FakeFileManager.h"
#include "platform/testing/FakePasteboards.h"
#include "platform/testing/RecordedSystemSound.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/TerminalController.h"
#include "terminal/windows/WindowServices.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using testing::TerminalWindows;
using Inputs = FocusedFolderStripModel::Inputs;

// Passed to the models as the home folder, so tilde results do not depend on the account that runs
// the tests.
constexpr const char* home = "/home/ada";

// Reports no current project, so a branch label can come only from matching the strip's path
// against the folders in `list` and then looking up a snapshot by id. The members are public and
// read on each call, so a case can change them between two models.
class ProjectsWithGit final : public ProjectDirectory {
 public:
  std::optional<UUID> currentProjectId() const override { return std::nullopt; }
  std::optional<TerminalProject> currentProject() const override { return std::nullopt; }
  std::vector<TerminalProject> projects() const override { return list; }
  std::optional<ProjectGitSnapshot> gitSnapshot(const UUID& id) const override { return find(snapshots, id); }
  std::optional<ProjectGitSnapshot> workspaceGitSnapshot(const UUID& id) const override {
    return find(workspaceSnapshots, id);
  }

  std::vector<TerminalProject> list;
  std::map<UUID, ProjectGitSnapshot> snapshots;
  std::map<UUID, ProjectGitSnapshot> workspaceSnapshots;

 private:
  // Keeps "no snapshot" (nullopt) apart from a snapshot whose branch is empty. The workspace case
  // depends on that difference: the first falls back to the project, the second gives no label.
  static std::optional<ProjectGitSnapshot> find(const std::map<UUID, ProjectGitSnapshot>& from, const UUID& id) {
    const auto found = from.find(id);
    return found == from.end() ? std::nullopt : std::optional(found->second);
  }
};

// Reports a device token, which turns the cloud entry's title into plain "Move to Cloud…" without
// the pairing hint. The shortcuts are handed out by value on each call, so a case may edit them
// between two questions.
class Paired final : public WindowServices {
 public:
  bool remoteDeviceTokenExists() const override { return true; }
  std::vector<WindowShortcut> customShortcuts() const override { return shortcuts; }
  std::vector<WindowShortcut> shortcuts;
};

// Both ways of opening land in one list, so a case checks which URLs were opened and in what
// order, not which application was asked for.
class RecordedOpener final : public URLOpener {
 public:
  void openWithApplication(const std::string& url, const std::string&) override { opened.push_back(url); }
  void openWithDefaultHandler(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

// The titles of a menu as the control readout lists them: dividers left
// out, a submenu as the list of its titles.
std::vector<std::string> flatTitles(const Menu& menu) {
  std::vector<std::string> titles;
  for (const auto& item : menu.items) {
    if (item->separator) continue;
    if (item->submenu == nullptr) {
      titles.push_back(item->title);
      continue;
    }
    // The submenu's own title is dropped and its entries are marked instead, so a submenu holding
    // Split Left and Split Up comes out as "> Split Left", "> Split Up". One level of nesting is
    // read.
    for (const auto& inner : item->submenu->items) titles.push_back("> " + inner->title);
  }
  return titles;
}

struct Strip {
  explicit Strip(Inputs inputs, const ProjectDirectory* projects = nullptr)
      : model(std::move(inputs), projects, services, home) {}
  // Declared before `model`, because members are initialised in declaration order and the model's
  // constructor is handed this object.
  WindowServices services;
  FocusedFolderStripModel model;
};

// An empty path counts as no path at all; a folder alone is enough to make the strip present, even
// without a pane.
TEST(FocusedFolderStrip, IsAbsentWithNoFolderAndNoPane) {
  EXPECT_FALSE(Strip(Inputs{}).model.isPresent());
  EXPECT_FALSE(Strip(Inputs{.path = ""}).model.isPresent());
  EXPECT_TRUE(Strip(Inputs{.path = "/tmp"}).model.isPresent());
}

// The home prefix has to end at a folder boundary: "/home/adam" begins with the same characters as
// "/home/ada" but keeps its full path.
TEST(FocusedFolderStrip, ShowsTheHomeFolderAsATilde) {
  const struct {
    std::optional<std::string> path;
    std::string shown;
  } cases[] = {
      {"/home/ada", "~"},
      {"/home/ada/x", "~/x"},
      {"/home/adam", "/home/adam"},
      {"/tmp", "/tmp"},
      {std::nullopt, ""},
  };
  for (const auto& example : cases) {
    EXPECT_EQ(Strip(Inputs{.path = example.path}).model.displayPath(), example.shown)
        << example.path.value_or("none");
  }
}

TEST(FocusedFolderStrip, NestedProjectsGiveTheInnerBranch) {
  ProjectsWithGit projects;
  // Written with a tilde while the strip's paths are absolute, so the match works only if the
  // project folder is expanded against `home` first.
  const TerminalProject outer{.id = UUID(), .folderPath = "~/src"};
  const TerminalProject inner{.id = UUID(), .folderPath = "/home/ada/src/lib"};
  projects.list = {outer, inner};
  projects.snapshots[outer.id] = {.branch = "main"};
  projects.snapshots[inner.id] = {.branch = "feature"};

  // This path lies in both projects and the deeper folder wins. In the next line "library" merely
  // starts with "lib", so only the outer project holds it and the answer is "main".
  EXPECT_EQ(Strip(Inputs{.path = "/home/ada/src/lib/x"}, &projects).model.gitBranchLabel(), "feature");
  EXPECT_EQ(Strip(Inputs{.path = "/home/ada/src/library"}, &projects).model.gitBranchLabel(), "main");
  EXPECT_EQ(Strip(Inputs{.path = "/home/ada/other"}, &projects).model.gitBranchLabel(), std::nullopt);
  // The tooltip spells the path out in full, unlike displayPath, which would shorten it to
  // "~/src". The project's own folder counts as inside the project.
  EXPECT_EQ(Strip(Inputs{.path = "/home/ada/src"}, &projects).model.folderToolTip(), "/home/ada/src — main");
}

// Follows one path through three states of the workspace's snapshot: missing, present with a
// branch, present with an empty branch.
TEST(FocusedFolderStrip, AWorkspaceWithoutASnapshotFallsBackToTheProjectsAndShowsDirtiness) {
  ProjectsWithGit projects;
  const UUID workspace;
  TerminalProject project{.id = UUID(), .folderPath = "/w/app"};
  project.workspaces = {{ProjectWorkspace{.id = workspace, .name = "tree", .folderPath = "/w/app-tree"}}};
  project.activeWorkspaceId = workspace;
  projects.list = {project};
  projects.snapshots[project.id] = {.branch = "main", .isDirty = true};

  // "/w/app-tree" is not inside "/w/app", so the project is found through its workspace folder.
  // With no workspace snapshot, the project's own "main" is used, and its dirty flag adds the
  // star.
  EXPECT_EQ(Strip(Inputs{.path = "/w/app-tree/src"}, &projects).model.gitBranchLabel(), "main*");
  projects.workspaceSnapshots[workspace] = {.branch = "topic"};
  EXPECT_EQ(Strip(Inputs{.path = "/w/app-tree/src"}, &projects).model.gitBranchLabel(), "topic");
  // A snapshot that exists but has an empty branch ends the search: the label is absent and does
  // not fall back to "main*".
  projects.workspaceSnapshots[workspace] = {.branch = ""};
  EXPECT_EQ(Strip(Inputs{.path = "/w/app-tree"}, &projects).model.gitBranchLabel(), std::nullopt);
}

// GoogleTest builds the fixture anew for each test, so panes and windows do not carry over from
// one case to the next.
struct StripPanes : ::testing::Test {
  TerminalWindows windows;
};

TEST_F(StripPanes, PaneTitlesAreCutAfter44CharactersAndFallBackToTheFolderThenPane) {
  const std::shared_ptr<SurfaceViewModel> pane = windows.pane();
  // Built before a title is set: paneTitle reads the pane when it is called, so one model serves
  // all the changes below.
  const Strip strip(Inputs{.target = pane, .panes = {pane}});
  const std::string fortyFive(45, 'a');
  // 43 letters and one é make 44 characters but 45 bytes in UTF-8, with blanks around them. It
  // stays uncut only if blanks are trimmed first and characters, not bytes, are counted.
  const std::string fortyFour = "  " + std::string(43, 'b') + "é ";
  pane->setTitle(fortyFive);
  // The ellipsis counts towards the limit: 45 letters become 43 plus "…", which is 44 characters.
  // The check mark that `true` adds below comes on top of the 44.
  EXPECT_EQ(strip.model.paneTitle(*pane, false), std::string(43, 'a') + "…");
  pane->setTitle(fortyFour);
  EXPECT_EQ(strip.model.paneTitle(*pane, true), std::string(43, 'b') + "é ✓");
  pane->setTitle("");
  // With an empty title the last folder name is used, and the trailing slash does not make that
  // name empty.
  pane->pwd.set("/srv/www/");
  EXPECT_EQ(strip.model.paneTitle(*pane, false), "www");
  pane->pwd.set(std::nullopt);
  EXPECT_EQ(strip.model.paneTitle(*pane, false), "Pane");
}

// A pane's number is its position in `panes` counted from 1, so `second` is pane 2 and `first`
// gets the prefix "1: ". With one pane there is no number and no attach menu.
TEST_F(StripPanes, ThePaneNumberLeadsTheTitleAndTheHelpOnceThereAreSeveral) {
  const auto controller = windows.open();
  const std::shared_ptr<SurfaceViewModel> first = controller->surfaceTree.get().surfaceAt(0);
  const Strip alone(Inputs{.target = first, .panes = {first}});
  EXPECT_EQ(alone.model.attachHelpText(), "Attach a file — types its path into this pane");
  EXPECT_FALSE(alone.model.hasAttachMenu());
  const std::shared_ptr<SurfaceViewModel> second = controller->newSplit(*first, SplitInsertDirection::right);
  windows.queue.runUntilIdle();
  const Strip strip(Inputs{.target = second, .panes = {first, second}});
  EXPECT_EQ(strip.model.attachHelpText(), "Attach a file — types its path into pane 2 (the focused one)");
  EXPECT_TRUE(strip.model.hasAttachMenu());
  // Set after the queue ran: the pane's shell may have told its own by then.
  first->setTitle("build");
  EXPECT_EQ(strip.model.paneTitle(*first, false), "1: build");
}

TEST(FocusedFolderStrip, TheHelpNamesTheFirstEnabledAttachShortcutAndStopsThere) {
  Paired services;
  // Makes a new model for each call, so every answer reflects the shortcuts as they stand at that
  // moment.
  const auto help = [&] { return FocusedFolderStripModel(Inputs{}, nullptr, services, home).attachHelpText(); };
  // The first entry is disabled and the second belongs to another action, so the search passes
  // over both and shows the third. Entries that do not set `enabled` count as enabled.
  services.shortcuts = {{.action = "attachFileToTerminal", .enabled = false, .triggerDisplay = "Ctrl+A"},
                        {.action = "newTab", .triggerDisplay = "Ctrl+T"},
                        {.action = "attachFileToTerminal", .triggerDisplay = "Ctrl+Shift+A"}};
  EXPECT_EQ(help(), "Attach a file — types its path into this pane · Ctrl+Shift+A");
  // An enabled entry with nothing to display now comes first. The search ends there and does not
  // go on to Ctrl+Shift+A, so the help loses its shortcut part.
  services.shortcuts.insert(services.shortcuts.begin(), {.action = "attachFileToTerminal", .triggerDisplay = ""});
  EXPECT_EQ(help(), "Attach a file — types its path into this pane");
}

TEST_F(StripPanes, ASinglePaneOfAStandardWindowOffersCloseTabButNotClosePane) {
  const auto controller = windows.open();
  const std::shared_ptr<SurfaceViewModel> pane = controller->surfaceTree.get().surfaceAt(0);
  const Strip strip(Inputs{.target = pane, .panes = {pane}});
  // Strip uses the plain WindowServices, without a device token, which is why the cloud entry
  // carries the pairing hint here.
  EXPECT_THAT(flatTitles(*strip.model.paneMenu()),
              ElementsAre("Split Right", "Split Down", "> Split Left", "> Split Up", "New Tab", "New Window",
                          "Choose Layout…",
                          "Move to Cloud… (pair with the VORLIX service under Settings → Remote)", "Close Tab"));
  const std::shared_ptr<Menu> menu = strip.model.paneMenu();
  // Found by its action, since the title changes with pairing. Entries without an action compare
  // as an empty string.
  const auto cloud = std::ranges::find(menu->items, std::string("moveSurfaceToCloud:"),
                                       [](const auto& item) { return item->action.value_or(""); });
  ASSERT_NE(cloud, menu->items.end());
  EXPECT_FALSE((*cloud)->enabled);
}

TEST_F(StripPanes, SeveralPanesAddZoomEqualizeBroadcastAndClosePane) {
  const auto controller = windows.open();
  const std::shared_ptr<SurfaceViewModel> first = controller->surfaceTree.get().surfaceAt(0);
  const std::shared_ptr<SurfaceViewModel> second = controller->newSplit(*first, SplitInsertDirection::down);
  Paired services;
  // Built directly rather than through Strip, which would supply its own unpaired services.
  const FocusedFolderStripModel model(Inputs{.target = first, .panes = {first, second}}, nullptr, services, home);
  EXPECT_THAT(flatTitles(*model.paneMenu()),
              ElementsAre("Split Right", "Split Down", "> Split Left", "> Split Up", "New Tab", "New Window",
                          "Choose Layout…", "Move to Cloud…", "Zoom Pane", "Equalize Panes",
                          "Type Into Every Pane", "Close Pane", "Close Tab"));
}

TEST_F(StripPanes, APaneOutsideAStandardWindowOffersClosePaneOnly) {
  // This pane comes from the harness without a window being opened for it, so the layout and tab
  // entries have nothing to act on. Close Pane is offered although the pane is the only one.
  const std::shared_ptr<SurfaceViewModel> alone = windows.pane();
  const Strip strip(Inputs{.target = alone, .panes = {alone}});
  const std::vector<std::string> titles = flatTitles(*strip.model.paneMenu());
  EXPECT_EQ(std::ranges::count(titles, "Choose Layout…"), 0);
  EXPECT_EQ(titles.back(), "Close Pane");
  EXPECT_EQ(std::ranges::count(titles, "Close Tab"), 0);
}

// Sends one action that the pane's controller handles and one that it does not, to show where each
// ends up.
TEST_F(StripPanes, AMenuActionReachesTheTargetPanesControllerAfterItBecameFirstResponder) {
  const auto controller = windows.open();
  const std::shared_ptr<SurfaceViewModel> pane = controller->surfaceTree.get().surfaceAt(0);
  controller->focusedSurfaceDidChange(pane);
  const Strip strip(Inputs{.target = pane, .panes = {pane}});
  std::vector<const SurfaceViewModel*> responders;
  std::vector<std::string> application;
  const auto first = [&](SurfaceViewModel& made) { responders.push_back(&made); };
  const auto app = [&](std::string_view action) {
    application.emplace_back(action);
    return true;
  };
  // The controller takes this action, so `app` is not called. The pane is made first responder
  // once, and the lock ends up off.
  EXPECT_TRUE(strip.model.sendMenuAction("toggleSplitLayoutLock:", first, app));
  EXPECT_FALSE(controller->splitLayoutLocked);
  EXPECT_THAT(responders, ElementsAre(pane.get()));
  EXPECT_TRUE(application.empty());
  // The controller does not handle this one, so it goes on to the application, whose return value
  // becomes the result.
  EXPECT_TRUE(strip.model.sendMenuAction("showAbout:", first, app));
  EXPECT_THAT(application, ElementsAre("showAbout:"));
}

// A shell that marks its prompt and where the typing starts.
struct PromptPane : ::testing::Test {
  PromptPane() {
    // printf turns the octal escapes into ESC and BEL, so "$ " stands between the A and B marks.
    // What follows it is input, which is how a copy can yield "echo typed" without the prompt.
    testing::writeFile(windows.folder.path() / "shrc", "PS1=\"$(printf '\\033]133;A\\007$ \\033]133;B\\007')\"\n");
    // A known value to compare with: untouched() can then tell that a copy wrote nothing.
    pasteboards.general().setString("before");
  }

  // It starts once the pane settled on its first size: a prompt drawn
  // before that is erased.
  std::shared_ptr<SurfaceViewModel> start(std::string command) {
    SurfaceConfiguration configuration;
    configuration.command = std::move(command);
    // An interactive POSIX shell reads the file that ENV names at startup, which is how the marked
    // prompt gets in.
    configuration.environmentVariables = {{"ENV", (windows.folder.path() / "shrc").string()}};
    pane = SurfaceViewModel::create(*windows.app, configuration);
    return pane;
  }
  // The outer shell runs a command and is not interactive, so it draws no prompt; the one it turns
  // into through exec does.
  void startShell() { start("/bin/sh -c 'sleep 0.5; exec /bin/sh'"); }

  // Reads the viewport afresh at each check while the queue runs, and passes on whether the
  // condition came true. A pane must have been started before.
  bool waitFor(const std::function<bool(const std::string&)>& holds) {
    return windows.queue.runUntil([&] { return holds(testing::viewportText(pane->surface())); });
  }
  bool shows(const std::string& wanted) {
    return waitFor([&](const std::string& text) { return text.find(wanted) != std::string::npos; });
  }
  // Adds no newline, so text typed this way stays on the prompt line and is not run.
  void type(std::string_view text) { nimbrel_surface_write_raw(pane->surface(), text.data(), text.size()); }
  bool untouched() { return pasteboards.general().string() == "before"; }

  TerminalWindows windows;
  testing::FakePasteboards pasteboards;
  std::shared_ptr<SurfaceViewModel> pane;
};

TEST_F(PromptPane, CopiesWhatIsTypedAtThePromptButNotAnEmptyLine) {
  startShell();
  ASSERT_TRUE(shows("$ ")) << testing::viewportText(pane->surface());
  // The prompt is there but nothing follows it, so the pasteboard must keep its old text instead
  // of being emptied.
  FocusedFolderStripModel::copyPromptInput(*pane, pasteboards.general());
  EXPECT_TRUE(untouched());
  type("echo typed");
  // The shell echoes in its own time; copying before the whole line shows could pick up only part
  // of it.
  ASSERT_TRUE(shows("$ echo typed"));
  FocusedFolderStripModel::copyPromptInput(*pane, pasteboards.general());
  EXPECT_EQ(pasteboards.general().string(), "echo typed");
}

TEST_F(PromptPane, ClearingEmptiesThePromptLine) {
  startShell();
  ASSERT_TRUE(shows("$ "));
  type("echo gone");
  ASSERT_TRUE(shows("$ echo gone"));
  FocusedFolderStripModel::clearPromptInput(*pane);
  // The line disappears only after the shell has answered, so the check waits for it instead of
  // reading the viewport at once.
  EXPECT_TRUE(waitFor([](const std::string& text) { return text.find("gone") == std::string::npos; }))
      << testing::viewportText(pane->surface());
}

TEST_F(PromptPane, ABusyPaneIsNeitherCopiedNorTypedInto) {
  // Every byte it reads shows as cat -v writes it.
  start("/bin/sh -c 'stty raw -echo; printf \"ready\\r\\n\"; exec cat -v'");
  ASSERT_TRUE(shows("ready"));
  type("abc");
  ASSERT_TRUE(shows("abc"));
  FocusedFolderStripModel::copyPromptInput(*pane, pasteboards.general());
  FocusedFolderStripModel::clearPromptInput(*pane);
  // Bytes arrive in order, so this one marks the end of whatever the two calls sent. A control
  // byte from clearing would show between "abc" and "|", and "abc|" would not be found.
  type("|");
  ASSERT_TRUE(shows("abc|"));
  EXPECT_TRUE(untouched());
}

TEST(FocusedFolderStrip, OpenInFileManagerOpensFoldersOnlyAndBeepsForAFile) {
  testing::TemporaryFolder folder;
  const std::filesystem::path file = folder.path() / "run-me.sh";
  testing::writeFile(file, "#!/bin/sh\n");
  RecordedOpener opener;
  const testing::RecordedSystemSound sound;
  // A plain file and a missing path are both refused: each returns false, beeps once and leaves
  // the opener alone, which gives the two beeps counted below.
  EXPECT_FALSE(FocusedFolderStripModel::openFolder(file.string(), &opener));
  EXPECT_FALSE(FocusedFolderStripModel::openFolder((folder.path() / "missing").string(), &opener));
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_EQ(sound.beeps, 2);
  EXPECT_TRUE(FocusedFolderStripModel::openFolder(folder.path().string(), &opener));
  EXPECT_THAT(opener.opened, ElementsAre(fileURL(folder.path())));
}

TEST(FocusedFolderStrip, RevealSelectsThePathOrOpensItsParentWithoutAFileManager) {
  // Receives the request without being passed in; the call is given only the opener, which is its
  // fallback.
  testing::FakeFileManager manager;
  RecordedOpener opener;
  FocusedFolderStripModel::revealInFileManager("/srv/www", &opener);
  // The outer list holds the requests, the inner one the URLs of a request: one request with one
  // URL.
  EXPECT_THAT(manager.requests, ElementsAre(ElementsAre("file:///srv/www")));
  EXPECT_TRUE(opener.opened.empty());
  // With no file manager on offer, nothing can select the item, so its parent is opened: "/srv"
  // for "/srv/www".
  manager.offers = false;
  FocusedFolderStripModel::revealInFileManager("/srv/www", &opener);
  EXPECT_THAT(opener.opened, ElementsAre("file:///srv"));
}

}  // namespace
}  // namespace vorlix
