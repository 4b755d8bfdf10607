/*
 * Checks how a path, link or hand-over becomes a window, a tab or a handler call. The first tests
 * call free functions without a delegate: item to path or URL, path to surface configuration, URL
 * to host. Later tests build a delegate with make() and feed it items; work it defers runs only
 * when the test drains the queue, so answers to its questions must be scripted before that.
 * Results come from two records: windows.calls logs requests to the fixture's window hooks, while
 * terminals.desktop holds the terminal windows that exist.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/testing/BlockingWait.h"
#include "base/testing/LogCapture.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/testing/ScriptedInteraction.h"
#include "shell/AppDelegate.h"
#include "shell/OpenedItems.h"
#include "shell/testing/AppDelegateFixture.h"

namespace vorlix {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

TEST(OpenedItems, FoldersStartThereAndFilesRunQuotedInTheirFolder) {
  const SurfaceConfiguration folder = openedPathConfiguration("/tmp/my dir", true);
  EXPECT_EQ(folder.workingDirectory, "/tmp/my dir");
  EXPECT_EQ(folder.initialInput, std::nullopt);
  EXPECT_FALSE(folder.waitAfterCommand);
  const SurfaceConfiguration file = openedPathConfiguration("/tmp/my dir/it's.sh", false);
  EXPECT_EQ(file.workingDirectory, "/tmp/my dir");
  // A single quote cannot be escaped inside single quotes, so the quoting closes, adds the quote
  // in double quotes and opens again: it's.sh becomes 'it'"'"'s.sh'. The newline at the end makes
  // the shell run the line.
  EXPECT_EQ(file.initialInput, "'/tmp/my dir/it'\"'\"'s.sh'; exit\n");
  EXPECT_TRUE(file.waitAfterCommand);
  EXPECT_EQ(openedPathConfiguration("/usr/local/bin/my-tool.sh", false).initialInput,
            "/usr/local/bin/my-tool.sh; exit\n");
  EXPECT_EQ(file.command, std::nullopt);
  EXPECT_THAT(file.environmentVariables, IsEmpty());
}

TEST(OpenedItems, ItemsArePathsOrURLs) {
  testing::LogCapture log;
  const struct {
    std::string item;
    std::optional<OpenedItem> opened;
  } cases[] = {
      {"file:///tmp/a%20b", OpenedPath{"/tmp/a b"}},
      {"FILE://localhost/tmp/x", OpenedPath{"/tmp/x"}},
      {"file://elsewhere/tmp/x", std::nullopt},
      {"/tmp/abs", OpenedPath{"/tmp/abs"}},
      {"sub/../script.sh", OpenedPath{"/work/script.sh"}},
      {"vorlix://workflow/run/x", OpenedURL{"vorlix://workflow/run/x"}},
      {"https://example.com/", OpenedURL{"https://example.com/"}},
  };
  // The second argument is the folder that relative items start from, and dots are resolved:
  // sub/../script.sh under /work gives /work/script.sh. Percent escapes are decoded for file URLs,
  // while other URLs pass through unchanged.
  for (const auto& row : cases) EXPECT_EQ(openedItem(row.item, "/work"), row.opened) << row.item;
  EXPECT_THAT(log.lines(), ElementsAre("notice (AppDelegate): Ignoring a file URL that names no local file: "
                                       "file://elsewhere/tmp/x"));
}

TEST(OpenedItems, HostsAreLowerCasedAndNeedTwoSlashes) {
  const struct {
    std::string url;
    std::optional<std::string> host;
  } cases[] = {
      {"VORLIX://WORKFLOW/run/x", "workflow"}, {"vorlix://vesk?nonce=1", "vesk"}, {"vorlix:bare", std::nullopt},
      {"vorlix:///path", std::nullopt},        {"vorlix://u@Host:8/", "host"},
  };
  // User and port are cut off, so u@Host:8 gives host. Without two slashes, or with nothing
  // between them and the next slash, there is no host.
  for (const auto& row : cases) EXPECT_EQ(urlHost(row.url), row.host) << row.url;
}

// Handlers that record the links they were given, once their task runs.
struct RecordedLinks final : VeskCallbackHandler, WorkflowURLHandler {
  RecordedLinks() {
    VeskCallbackHandler::install(this);
    WorkflowURLHandler::install(this);
  }
  ~RecordedLinks() override {
    // Both handlers were installed by address, so they are taken out before the object they point
    // to is gone.
    VeskCallbackHandler::install(nullptr);
    WorkflowURLHandler::install(nullptr);
  }
  // The URL is taken by value because the body runs later, when a string of the caller's may be
  // gone.
  Task<void> handleCallback(std::string url) override {
    handled.push_back("vesk " + url);
    co_return;
  }
  Task<void> handleWorkflowURL(std::string url) override {
    handled.push_back("workflow " + url);
    co_return;
  }
  std::vector<std::string> handled;
};

class AppDelegateOpeningTest : public testing::AppDelegateFixture {
 protected:
  AppDelegateOpeningTest() { Interaction::install(interaction); }

  bool open(const std::string& path) { return testing::blockingWait(delegate->openFile(path), queue); }
  std::filesystem::path script() {
    const std::filesystem::path path = files.path() / "it's a script.sh";
    testing::writeFile(path, "echo hi\n");
    return path;
  }
  std::size_t windowCount() const { return terminals.desktop.windows().size(); }
  // Gives the size of the largest tab group. Each tab is a window of its own on this desktop, so
  // two tabs in one group count 2 here and 2 in windowCount(), while three separate windows count
  // 1 here and 3 there. A window without a group counts 1, and no window gives 0.
  std::size_t tabCount() const {
    std::size_t tabs = 0;
    for (const PlatformWindow* window : terminals.desktop.windows()) {
      tabs = std::max(tabs, window->tabGroup() != nullptr ? window->tabGroup()->windows().size() : 1);
    }
    return tabs;
  }

  testing::ScriptedInteraction interaction;
  testing::TemporaryFolder files;
};

TEST_F(AppDelegateOpeningTest, AFolderAsksNothingAndOpensAWindowWhenThereIsNone) {
  make();
  EXPECT_TRUE(open(files.path().string()));
  EXPECT_THAT(interaction.asked(), IsEmpty());
  EXPECT_EQ(windowCount(), 1U);
  EXPECT_TRUE(open(files.path().string()));
  EXPECT_EQ(windowCount(), 2U);
  EXPECT_EQ(tabCount(), 2U) << "the second opens as a tab beside the first";
}

TEST_F(AppDelegateOpeningTest, AFileRunsOnlyOnceTheUserAllowsIt) {
  make();
  const std::string path = script().string();
  // Answers are indices into the question's buttons, Allow then Cancel, so 1 refuses and 0 further
  // down allows. The answer is set first because open() blocks until the task has finished.
  interaction.answerConfirm(1);
  EXPECT_FALSE(open(path));
  EXPECT_EQ(windowCount(), 0U);
  interaction.answerConfirm(0);
  EXPECT_TRUE(open(path));
  EXPECT_EQ(windowCount(), 1U);
  ASSERT_THAT(interaction.asked(), SizeIs(2));
  const auto& question = interaction.asked()[0];
  EXPECT_EQ(question.kind, testing::ScriptedInteraction::Kind::confirm);
  EXPECT_EQ(question.message, "Allow VORLIX to execute \"" + path + "\"?");
  EXPECT_THAT(question.buttons, ElementsAre("Allow", "Cancel"));
}

TEST_F(AppDelegateOpeningTest, AVanishedOrUnreadablePathOpensNothingWithoutAQuestion) {
  make();
  testing::LogCapture log;
  EXPECT_FALSE(open((files.path() / "gone.sh").string()));
  // The byte 0xff never occurs in UTF-8; the dot after it ends the hex escape.
  EXPECT_FALSE(open(files.path().string() + "/\xff.sh"));
  EXPECT_THAT(interaction.asked(), IsEmpty());
  EXPECT_EQ(windowCount(), 0U);
  EXPECT_THAT(log.lines(), Contains("notice (AppDelegate): cannot open a path that is not valid UTF-8"));
}

TEST_F(AppDelegateOpeningTest, NewWindowGivesEveryDropItsWindow) {
  make("macos-dock-drop-behavior = new-window\n");
  for (int drop = 0; drop < 3; ++drop) EXPECT_TRUE(open(files.path().string()));
  EXPECT_EQ(windowCount(), 3U);
  EXPECT_EQ(tabCount(), 1U);
}

TEST_F(AppDelegateOpeningTest, LinksReachTheirHostsInATaskEach) {
  make();
  RecordedLinks links;
  testing::LogCapture log;
  // Seven links give four handler calls and three log lines. Scheme and host match in any case but
  // the link is passed on as written, and the link given twice is handled twice.
  delegate->handleOpenURLs({"https://example.com/", "vorlix://vesk/purchase/success?nonce=1",
                            "VORLIX://WORKFLOW/run/x", "vorlix:bare", "vorlix://elsewhere/x",
                            "vorlix://workflow/run/x", "vorlix://workflow/run/x"});
  EXPECT_THAT(links.handled, IsEmpty()) << "the handlers run after the dispatcher returns";
  queue.runUntilIdle();
  EXPECT_THAT(links.handled,
              ElementsAre("vesk vorlix://vesk/purchase/success?nonce=1", "workflow VORLIX://WORKFLOW/run/x",
                          "workflow vorlix://workflow/run/x", "workflow vorlix://workflow/run/x"));
  EXPECT_THAT(log.lines(), ElementsAre("notice (AppDelegate): Ignoring URL with unexpected scheme: https://example.com/",
                                       "notice (AppDelegate): Ignoring vorlix URL with unknown host: vorlix:bare",
                                       "notice (AppDelegate): Ignoring vorlix URL with unknown host: "
                                       "vorlix://elsewhere/x"));
}

TEST_F(AppDelegateOpeningTest, LaunchItemsOpenAfterTheFirstActivationInOrder) {
  RecordedLinks links;
  make();
  // Only the file name is passed, so the delegate has to resolve it against the folder in the
  // second argument; the question further down names the full path.
  const std::string relative = std::filesystem::path(script()).filename().string();
  delegate->openItems({"vorlix://workflow/run/y", relative, "file://" + files.path().string()}, files.path().string(),
                      LaunchAction::newWindow);
  interaction.answerConfirm(0);
  queue.runUntilIdle();
  EXPECT_THAT(links.handled, ElementsAre("workflow vorlix://workflow/run/y"));
  ASSERT_THAT(interaction.asked(), SizeIs(1));
  EXPECT_EQ(interaction.asked()[0].message, "Allow VORLIX to execute \"" + script().string() + "\"?");
  EXPECT_EQ(windowCount(), 3U) << "the action's window, then the script's and the folder's tabs";
}

TEST_F(AppDelegateOpeningTest, AHandOverRestoresTheHiddenWindowsElseRaisesOrOpensOne) {
  make();
  windows.terminals = 2;
  // Windows 4 and 7 were hidden and 7 was key. The first hand-over uses this state up, so the
  // second finds none and only raises what is there; the third, with no terminals, opens a window
  // first.
  delegate->hiddenState = ToggleVisibilityState{{4, 7}, 7};
  delegate->handleHandover({});
  EXPECT_THAT(windows.calls, ElementsAre("activate", "front 4", "front 7", "key 7"));
  EXPECT_EQ(delegate->hiddenState, std::nullopt);
  windows.calls.clear();
  delegate->handleHandover({});
  EXPECT_THAT(windows.calls, ElementsAre("bring to front"));
  windows.calls.clear();
  windows.terminals = 0;
  delegate->handleHandover({});
  EXPECT_THAT(windows.calls, ElementsAre("open", "bring to front"));
}

TEST_F(AppDelegateOpeningTest, AForwardedStartupIdEndsItsNotificationAfterTheActivation) {
  make();
  windows.terminals = 1;
  delegate->handleHandover({.desktopStartupId = "launcher-42_TIME7"});
  EXPECT_THAT(windows.calls, ElementsAre("bring to front", "startup done launcher-42_TIME7"));
}

TEST_F(AppDelegateOpeningTest, AHandOverOpensItsItemsWithoutAnExtraWindow) {
  make();
  // The dot is resolved against the working directory. No open is logged although there was no
  // terminal window: the item brings its own.
  delegate->handleHandover({.workingDirectory = files.path().string(), .open = {"."}});
  queue.runUntilIdle();
  EXPECT_THAT(windows.calls, ElementsAre("bring to front"));
  EXPECT_EQ(windowCount(), 1U) << "the folder's window";
}

}  // namespace
}  // namespace vorlix
