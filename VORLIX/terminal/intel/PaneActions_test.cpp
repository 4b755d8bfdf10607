/*
 * Runs the pane actions as a menu would, by finding the action id in the pane's handlers and
 * calling the handler. The fixture creates a pane on a test core, fills the services with lambdas
 * that record into its own members, and registers the actions once in its constructor. Since the
 * handlers read services and slots by reference, a test can change the selection, empty a slot or
 * remove the agent between two actions and the next one follows the change. Recorded calls pile up
 * within a test, so loops clear them or compare differences.
 */
#include "terminal/intel/PaneActions.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/InMemoryPasteboard.h"
#include "platform/testing/RecordedSystemSound.h"
#include "terminal/testing/RecordedSidebarPanels.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

// The key window's agent panel, or none.
class FakeKeyWindowAgent final : public KeyWindowAgent {
 public:
  // Clearing present makes only the manager null; the agent pointer in the services stays set, so
  // this exercises the manager check and not the agent check.
  AgentManager* manager() const override { return present ? &recorded : nullptr; }
  void revealAgentPanel() override { ++reveals; }

  bool present = true;
  // Mutable because the const manager() hands out a pointer through which calls are recorded.
  mutable testing::RecordedAgentManager recorded{std::nullopt};
  int reveals = 0;
};

// One call to the editor slot, comparable as a whole so that text and folder are checked together.
struct Opened {
  std::string text;
  std::optional<std::string> workingDirectory;
  bool operator==(const Opened&) const = default;
};

// Member order matters: the app is built from the folder, and the queue and folder, declared
// first, are destroyed after the app and the pane that use them.
class PaneActionsTest : public ::testing::Test {
 protected:
  PaneActionsTest() {
    SurfaceConfiguration configuration;
    // cat waits for input and prints nothing by itself, so the pane has a live process without
    // output of its own.
    configuration.command = "/bin/cat";
    pane = SurfaceViewModel::create(*app, configuration);
    pane->pwd.set(std::string("/work/project"));
    // Only this slot is filled before add() runs; the export and diagnostics actions are therefore
    // missing from the pane at the start of each test.
    slots.openInEditor = [this](std::string_view text, const std::optional<std::string>& folder) {
      opened.push_back({std::string(text), folder});
      return editorFindsFile;
    };
    // Designated initializers must keep the order in which PaneActionServices declares its fields.
    services = {.clipboard = &clipboard,
                .agent = &agent,
                .slots = &slots,
                .showCopyFeedback = [this](SurfaceViewModel&, std::string message) { huds.push_back(message); },
                .showPromptJump = [this](SurfaceViewModel&, PromptJumpDirection direction) { jumps.push_back(direction); },
                .openAddress = [this](const std::string& address) { addresses.push_back(address); },
                .offerShellIntegration = nullptr,
                .windowOf = nullptr,
                .selectionOf = [this](const SurfaceViewModel&) { return selection; }};
    PaneActions::add(*pane, services);
  }
  void TearDown() override {
    // The pane goes first, so that work still queued at its end runs while the fixture's members
    // are alive.
    pane.reset();
    queue.runUntilIdle();
  }

  void showScreen(std::string text) {
    // A fresh cache replaces the old one, so a second call in the same test cannot be answered
    // with the previous screen's text.
    pane->cachedVisibleContents.emplace([text] { return text; }, 500ms, queue);
  }
  void perform(std::string_view action) {
    const SurfaceActionHandlers::Handler* const handler = pane->actionHandlers.find(action);
    // A failed assertion leaves only this helper, not the test; it keeps the null handler from
    // being called below.
    ASSERT_NE(handler, nullptr) << action;
    (*handler)(*pane);
  }

  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> pane;
  testing::RecordedSystemSound sound;
  InMemoryPasteboard clipboard{"clipboard"};
  FakeKeyWindowAgent agent;
  PaneActionSlots slots;
  PaneActionServices services;
  std::optional<std::string> selection;
  bool editorFindsFile = true;
  std::vector<Opened> opened;
  std::vector<std::string> huds;
  std::vector<std::string> addresses;
  std::vector<PromptJumpDirection> jumps;
};

TEST_F(PaneActionsTest, SmartCopyTakesTheSelectionOverTheScreenAndShowsWhatItCopied) {
  showScreen("https://screen.example/page\n");
  // Holds a path and a hash; the path wins because its kind ranks higher.
  selection = "in src/lib/a.c and abc1234";
  perform("smartCopyToken:");
  EXPECT_EQ(clipboard.string(), "src/lib/a.c");
  EXPECT_THAT(huds, ElementsAre("Copied filePath: src/lib/a.c"));

  // With no selection the same handler now reads the screen set up at the start.
  selection.reset();
  perform("smartCopyToken:");
  EXPECT_EQ(clipboard.string(), "https://screen.example/page");
  EXPECT_EQ(huds.back(), "Copied url: https://screen.example/page");
}

TEST_F(PaneActionsTest, SmartCopyOfTheLastThreeLinesTakesTheLongestPathWithoutAnAddress) {
  // Four lines are non-empty, so the one with the address falls outside the last three. Of the
  // rest, the path of 17 characters beats a/b.c with 5, and the hash ranks below both.
  showScreen("https://old.example/too-far-up\n1\nsee a/b.c\n\nfix deadbee1 in lib/longer/name.c\n\n");
  perform("smartCopyToken:");
  EXPECT_EQ(clipboard.string(), "lib/longer/name.c");
}

TEST_F(PaneActionsTest, NothingToCopyLeavesTheClipboardAlone) {
  clipboard.setString("kept");
  // The change count also catches a clear or a rewrite with equal text, which comparing the string
  // alone would miss.
  const std::int64_t changes = clipboard.changeCount();
  showScreen("");
  perform("smartCopyToken:");
  EXPECT_EQ(clipboard.string(), "kept");
  EXPECT_EQ(clipboard.changeCount(), changes);
  EXPECT_THAT(huds, ElementsAre("No copyable token found"));
}

TEST_F(PaneActionsTest, OpenInEditorHandsTheFirstPathOrOpensTheFirstAddress) {
  const struct {
    const char* name;
    std::optional<std::string> selection;
    std::string screen;
    std::vector<Opened> opened;
    std::vector<std::string> addresses;
    int beeps;
  } cases[] = {
      {"the last line's relative path, at its line", std::nullopt, "$ make\nsrc/main.c:42: error\n\n",
       {{"src/main.c:42", "/work/project"}}, {}, 0},
      {"a path before an address", "see docs/x.md or https://a.io/x", "", {{"docs/x.md", "/work/project"}}, {}, 0},
      {"an address before a path", "https://a.io/x then docs/x.md", "", {}, {"https://a.io/x"}, 0},
      {"a file address goes to the editor", "file:///tmp/notes.txt", "", {{"/tmp/notes.txt", "/work/project"}}, {}, 0},
      {"a hash alone", "abc1234", "", {}, {}, 1},
      {"an IPv4 address alone", "10.1.2.3", "", {}, {}, 1},
  };
  for (const auto& c : cases) {
    selection = c.selection;
    showScreen(c.screen);
    opened.clear();
    addresses.clear();
    // The beep counter runs on through all cases, so each one checks the difference.
    const int before = sound.beeps;
    perform("openInEditor:");
    EXPECT_EQ(opened, c.opened) << c.name;
    EXPECT_EQ(addresses, c.addresses) << c.name;
    EXPECT_EQ(sound.beeps - before, c.beeps) << c.name;
  }
}

TEST_F(PaneActionsTest, APathNamingNoFileOrNoEditorBeeps) {
  selection = "src/gone.c";
  editorFindsFile = false;
  perform("openInEditor:");
  EXPECT_EQ(sound.beeps, 1);
  // The action stays registered with its slot empty, so the user hears a beep instead of the
  // action being absent.
  slots.openInEditor = nullptr;
  perform("openInEditor:");
  EXPECT_EQ(sound.beeps, 2);
}

TEST_F(PaneActionsTest, AskingSendsTheLeadInAndTheSelectionFencedUnchanged) {
  selection = "  first line\n\tsecond line ";
  perform("agentAskAboutSelection:");
  perform("agentExplainSelection:");
  // The indentation, the tab and the trailing space must all arrive inside the fence; only the
  // lead-in differs between the two actions.
  EXPECT_THAT(agent.recorded.calls,
              ElementsAre("send Help me understand this:\n\n```\n  first line\n\tsecond line \n```",
                          "send What's going wrong here and how do I fix it?\n\n```\n  first line\n\tsecond line \n```"));
  EXPECT_EQ(agent.reveals, 2);
  EXPECT_EQ(sound.beeps, 0);
}

// The fence depends on the trimmed text: "make test" has one line left and goes bare, while "a"
// and " b" still make two. The blank selection is not empty, so it gets past the selection check
// without a beep.
TEST_F(PaneActionsTest, SendingTrimsAndFencesOnlyTextOfSeveralLines) {
  const struct {
    std::string selection;
    std::vector<std::string> sent;
  } cases[] = {
      {"  make test  \n", {"send make test"}},
      {"\n a\n b \n", {"send ```\na\n b\n```"}},
      {" \n\t \n", {}},
  };
  for (const auto& c : cases) {
    agent.recorded.calls.clear();
    const int reveals = agent.reveals;
    selection = c.selection;
    perform("agentSendSelection:");
    EXPECT_EQ(agent.recorded.calls, c.sent) << c.selection;
    EXPECT_EQ(agent.reveals, reveals + 1) << "the agent tab is selected also when nothing was sent";
  }
  EXPECT_EQ(sound.beeps, 0);
}

TEST_F(PaneActionsTest, TheAgentActionsBeepWithoutASelectionAndDoNothingWithoutAnAgent) {
  for (const char* action : {"agentAskAboutSelection:", "agentExplainSelection:", "agentSendSelection:"}) {
    // An empty string, not a missing value, to show that both count as no selection.
    selection = std::string();
    const int before = sound.beeps;
    perform(action);
    EXPECT_EQ(sound.beeps, before + 1) << action;
  }
  agent.present = false;
  selection = "text";
  for (const char* action : {"agentAskAboutSelection:", "agentExplainSelection:", "agentSendSelection:"}) {
    perform(action);
  }
  // Still the three beeps of the first loop: a missing agent makes no sound.
  EXPECT_EQ(sound.beeps, 3);
  EXPECT_THAT(agent.recorded.calls, IsEmpty());
}

TEST_F(PaneActionsTest, APromptJumpGoesThroughTheCoreAndShowsTheIndicatorEvenWithoutASurface) {
  testing::LogCapture log;
  perform("jumpToPreviousPromptWithHUD:");
  perform("jumpToNextPromptWithHUD:");
  EXPECT_THAT(jumps, ElementsAre(PromptJumpDirection::previous, PromptJumpDirection::next));
  EXPECT_THAT(log.lines(), IsEmpty()) << "the core takes both jumps";

  // Without a surface model there is no core to ask, so nothing is logged as refused, yet the
  // indicator still appears.
  pane->surfaceModel.reset();
  perform("jumpToPreviousPromptWithHUD:");
  EXPECT_THAT(jumps, ElementsAre(PromptJumpDirection::previous, PromptJumpDirection::next, PromptJumpDirection::previous));
  EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(PaneActionsTest, ActionsOfEmptySlotsAreLeftOut) {
  EXPECT_EQ(pane->actionHandlers.find("exportScrollback:"), nullptr);
  EXPECT_EQ(pane->actionHandlers.find("showImageProtocolDiagnostics:"), nullptr);
  int shown = 0;
  // Filling the slot alone adds nothing; the action appears only after add() runs again.
  slots.showImageProtocolDiagnostics = [&shown] { ++shown; };
  PaneActions::add(*pane, services);
  perform("showImageProtocolDiagnostics:");
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace vorlix
