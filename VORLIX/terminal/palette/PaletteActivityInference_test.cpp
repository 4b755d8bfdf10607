#include "terminal/palette/PaletteActivityInference.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bridge/SurfaceViewModel.h"
#include "terminal/agents/AgentManagerRegistry.h"
#include "terminal/intel/CommandHistoryStore.h"
#include "terminal/intel/CommandProvenanceTracker.h"
#include "terminal/runtime/TabRuntimeRegistry.h"
#include "terminal/testing/NoAgentRegistry.h"
#include "terminal/testing/RecordedSidebarPanels.h"
#include "terminal/testing/TerminalWindows.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using Tokens = std::set<std::string>;

// The words as the command-word table, the failure list and the reply list
// give them, written out here.
const Tokens gitWords{"git", "commit", "push", "pull", "branch", "diff", "merge", "rebase", "stash"};
// One set serves npm test, npm start and npm run dev alike, since a line is looked up by its first
// word.
const Tokens npmWords{"npm", "node", "dev", "install", "test", "run", "build"};
const Tokens failureWords{"fix", "error", "agent", "retry", "explain"};
const Tokens replyWords{"agent", "stop", "generating", "approve"};

// Shared words collapse: the failure and reply lists both hold "agent", so their five and four
// words unite to eight.
Tokens united(std::initializer_list<Tokens> sets) {
  Tokens all;
  for (const Tokens& set : sets) all.insert(set.begin(), set.end());
  return all;
}

// One window's agent, found by its window; no other.
class OneAgentRegistry final : public testing::NoAgentRegistry {
 public:
  // Keeps one pair of unowned pointers; a second registration would replace the first.
  void registerManager(AgentManager& manager, PlatformWindow& window) override {
    agent_ = &manager;
    window_ = &window;
  }
  // Clears the agent whichever window is named; window_ stays, but manager() then answers null for
  // it as well.
  void unregister(PlatformWindow& /*window*/) override { agent_ = nullptr; }
  AgentManager* manager(const PlatformWindow& window) const override { return &window == window_ ? agent_ : nullptr; }

 private:
  AgentManager* agent_ = nullptr;
  const PlatformWindow* window_ = nullptr;
};

// A command of nullopt stands for a finished command whose text is not known.
struct Ran {
  std::optional<std::string> command;
  std::int64_t exitCode = 0;
};

class PaletteActivityInferenceTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the window and its pane already exist here.
  // Focus has to be set because the words come from the focused pane alone.
  PaletteActivityInferenceTest() {
    TabRuntimeRegistry::install(&runtimes);
    windows.desktop.key = windows.viewOf(*controller);
    windows.desktop.main = windows.desktop.key;
    controller->focusedSurfaceDidChange(pane);
    agents.registerManager(agent, *windows.viewOf(*controller));
  }
  // The registry was installed by pointer and is a member, so it is withdrawn here, before the
  // members are destroyed.
  ~PaletteActivityInferenceTest() override { TabRuntimeRegistry::install(nullptr); }

  // The mark comes first because recordFinishedCommand takes no command text. Records go to
  // whatever `pane` points at when this is called, in order, so the last entry is the newest.
  void ran(const std::vector<Ran>& commands) {
    for (const Ran& command : commands) {
      marks.markPending(pane->id, command.command, CommandProvenance::human);
      history.recordFinishedCommand(*pane, command.exitCode, 1'000'000);
    }
  }

  testing::TerminalWindows windows;
  // No pane runs anything but its shell, so commands come from the marks.
  TabRuntimeRegistry runtimes{{.foregroundGroup = [](nimbrel_surface_t) { return 0; }}};
  CommandProvenanceTracker marks;
  // Declared after the marks it points to, as members are built in declaration order; inference
  // stands last because it points to the history and the agents.
  CommandHistoryStore history{&marks};
  OneAgentRegistry agents;
  testing::RecordedAgentManager agent{std::nullopt};
  std::shared_ptr<TerminalController> controller = windows.open();
  std::shared_ptr<SurfaceViewModel> pane = controller->surfaceTree.get().surfaceAt(0);
  // The clock lambda reads this on each call, so a test passes time by adding to it.
  std::chrono::steady_clock::time_point now{};
  PaletteActivityInference inference{{.history = &history, .agents = &agents, .clock = [this] { return now; }}};
};

TEST_F(PaletteActivityInferenceTest, WordsOfTheFocusedPanesLastCommands) {
  struct Case {
    const char* name;
    std::vector<Ran> commands;
    Tokens tokens;
  };
  // Nine records in all: the eight ls lines fill the limit of recordsRead and push out git pull.
  std::vector<Ran> nineWithGitOldest{{"git pull"}};
  nineWithGitOldest.insert(nineWithGitOldest.end(), 8, Ran{"ls -la"});
  // The failure cases turn on the newest record alone: exit 2 followed by a success adds nothing,
  // while 127 on a record without text adds the failure words beside those of the older git diff.
  const Case cases[] = {
      {"no records", {}, {}},
      {"git and npm add theirs, ls nothing", {{"git status"}, {"npm test"}, {"ls"}}, united({gitWords, npmWords})},
      {"leading spaces and upper case", {{"  GIT log"}}, gitWords},
      {"tabs and other blanks separate too", {{"\tgit\u00a0log"}}, gitWords},
      {"only the last eight are read", nineWithGitOldest, {}},
      {"paths, prefixes and versions match nothing",
       {{"/usr/bin/git status"}, {"sudo git push"}, {"python3.12 -m pytest"}, {"gitk"}},
       {}},
      {"a record without its command adds nothing", {{std::nullopt}}, {}},
      {"a failed newest record adds the failure words", {{"ls"}, {"ls missing", 1}}, failureWords},
      {"a failure followed by a success adds none", {{"ls missing", 2}, {"ls"}}, {}},
      {"a failed command without its text still counts", {{"git diff"}, {std::nullopt, 127}},
       united({gitWords, failureWords})},
      {"sharing commands add each word once",
       {{"docker-compose up"}, {"docker ps"}, {"python3 -m venv .venv"}, {"pip install x"}, {"gh pr list"}},
       {"docker", "container", "compose", "image", "logs", "python", "test", "pip", "venv", "install", "git", "pr",
        "github", "issue"}},
  };
  // The cases share one history, so each gets a new pane and cannot see the records of the case
  // before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::shared_ptr<SurfaceViewModel> fresh = windows.pane();
    SurfaceTree tree(SurfaceTree::Node::makeLeaf(fresh), nullptr);
    controller->setSurfaceTree(tree);
    controller->focusedSurfaceDidChange(fresh);
    // ran() writes to this member, so it has to follow the focus.
    pane = fresh;
    ran(c.commands);
    // The clock stands still here, so currentTokens() would repeat the first case's words.
    EXPECT_EQ(inference.computeTokens(), c.tokens);
  }
}

TEST_F(PaletteActivityInferenceTest, AReplyingAgentOfTheFrontWindowAddsItsWords) {
  agent.streaming = true;
  EXPECT_EQ(inference.computeTokens(), replyWords);
  ran({{"claude"}, {"make", 2}});
  EXPECT_EQ(inference.computeTokens(),
            united({{"agent", "claude", "prompt", "session"}, {"make", "build", "test"}, failureWords, replyWords}));
  // "agent" outlives the reply, as the claude command and the failure words bring it too.
  agent.streaming = false;
  EXPECT_EQ(inference.computeTokens(),
            united({{"agent", "claude", "prompt", "session"}, {"make", "build", "test"}, failureWords}));
}

TEST_F(PaletteActivityInferenceTest, NothingWithoutAFocusedPaneOrAFrontWindow) {
  agent.streaming = true;
  // A failed git command and a replying agent: every source has words to give, so an empty result
  // comes from the missing pane or window.
  ran({{"git status", 1}});
  controller->focusedSurfaceDidChange(nullptr);
  EXPECT_EQ(inference.computeTokens(), Tokens{}) << "a replying agent adds nothing without a focused pane";

  controller->focusedSurfaceDidChange(pane);
  testing::FakePlatformWindow plain;
  const std::vector<PlatformWindow*> terminalWindows = windows.desktop.windowList;
  windows.desktop.windowList = {&plain};
  windows.desktop.key = &plain;
  windows.desktop.main = &plain;
  EXPECT_EQ(inference.computeTokens(), Tokens{}) << "no terminal window";
  // `plain` dies with this test, before the fixture's desktop does, so the desktop must stop
  // pointing at it.
  windows.desktop.windowList = terminalWindows;
  windows.desktop.key = windows.desktop.main = nullptr;
}

TEST_F(PaletteActivityInferenceTest, TheFrontWindowIsTheKeyTerminalWindow) {
  const std::shared_ptr<TerminalController> other = windows.open();
  const std::shared_ptr<SurfaceViewModel> otherPane = other->surfaceTree.get().surfaceAt(0);
  other->focusedSurfaceDidChange(otherPane);
  ran({{"git log"}});
  // Marked by hand because ran() writes to the first window's pane only.
  marks.markPending(otherPane->id, "npm start", CommandProvenance::human);
  history.recordFinishedCommand(*otherPane, 0, 1'000'000);

  EXPECT_EQ(inference.computeTokens(), gitWords);
  // Only the key window changes; main stays on the first one, so key wins over main.
  windows.desktop.key = windows.viewOf(*other);
  EXPECT_EQ(inference.computeTokens(), npmWords);
}

TEST_F(PaletteActivityInferenceTest, TheWordsAreKeptForFiveSeconds) {
  now += 1000h;
  ran({{"git status"}});
  EXPECT_EQ(inference.currentTokens(), gitWords) << "the first request computes";
  ran({{"npm run dev"}});
  now += 4900ms;
  EXPECT_EQ(inference.currentTokens(), gitWords) << "4.9 s later: the cached words";
  // Exactly five seconds after computing, the words are no longer younger than the lifetime.
  now += 100ms;
  EXPECT_EQ(inference.currentTokens(), united({gitWords, npmWords})) << "5 s after computing: new words";
  ran({{"ls", 1}});
  now += 4999ms;
  EXPECT_EQ(inference.currentTokens(), united({gitWords, npmWords})) << "counted from the last computation";
  // Five seconds after the second computation, ten after the first.
  now += 1ms;
  EXPECT_EQ(inference.currentTokens(), united({gitWords, npmWords, failureWords}));
}

}  // namespace
}  // namespace vorlix
