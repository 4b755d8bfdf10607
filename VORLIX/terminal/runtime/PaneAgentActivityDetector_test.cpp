/*
 * Checks the detector in two layers. The pure parts, which are the rules, the name matching, the
 * spinner test and the quiet period, are run from tables and fixed times. The fixtures then drive
 * real panes and runtimes through their signals and read back what the detector handed to the
 * runtime. Time moves only when a test advances the queue, so the edges of the quiet period are
 * exact.
 */
#include "terminal/runtime/PaneAgentActivityDetector.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "bridge/SurfaceViewModel.h"
#include "terminal/agents/WindowAgentRegistry.h"
#include "terminal/runtime/TabRuntime.h"
#include "terminal/testing/RecordedSidebarPanels.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using Agent = AgentActivityState;
using Detector = PaneAgentActivityDetector;
using Progress = Action::ProgressReport;

// Several rows set two signals at once, which is what fixes the order of the rules: a report beats
// a busy CPU, and a foreground agent beats the window's streaming one.
TEST(PaneAgentActivity, TheFirstRuleThatAppliesDecides) {
  const Detector::Inputs claude{.foregroundCommand = "claude", .foregroundMatchesAgentCLI = true};
  // Takes the inputs by value, so each row changes its own copy and the shared base stays as it
  // is.
  const auto with = [](Detector::Inputs inputs, auto change) {
    change(inputs);
    return inputs;
  };
  const struct {
    const char* name;
    Detector::Inputs inputs;
    Detector::Activity activity;
  } cases[] = {
      {"nothing known", {}, {}},
      {"a plain command", {.foregroundCommand = "make", .cpuPercent = 90}, {}},
      {"progress with a percentage",
       {.oscState = Progress::State::set, .oscProgress = 40},
       {Agent::working, "OSC progress active (40%)"}},
      {"progress without one", {.oscState = Progress::State::set}, {Agent::working, "OSC progress active"}},
      {"an error report, even while the agent is busy",
       with(claude, [](auto& i) { i.oscState = Progress::State::error, i.cpuPercent = 80; }),
       {Agent::error, "OSC progress reported an error"}},
      {"indeterminate", {.oscState = Progress::State::indeterminate}, {Agent::working, "OSC progress active"}},
      {"paused", {.oscState = Progress::State::pause}, {Agent::waitingInput, "OSC progress paused \u2014 waiting on input"}},
      {"a removed report is none", {.oscState = Progress::State::remove, .oscProgress = 10}, {}},
      {"an idle agent waits", with(claude, [](auto& i) { i.cpuPercent = 0.3; }),
       {Agent::waitingInput, "claude is idle \u2014 likely waiting for input"}},
      {"a busy one works", with(claude, [](auto& i) { i.cpuPercent = 42.6; }),
       {Agent::working, "claude is working (43% CPU)"}},
      {"half rounds away from zero", with(claude, [](auto& i) { i.cpuPercent = 2.5; }),
       {Agent::working, "claude is working (3% CPU)"}},
      {"a spinner in the title", with(claude, [](auto& i) { i.titleShowsWorking = true; }),
       {Agent::working, "claude is working"}},
      {"inside the quiet period", with(claude, [](auto& i) { i.graceRemaining = 1s; }),
       {Agent::working, "claude is working"}},
      {"an agent without a command name", {.cpuPercent = 5, .foregroundMatchesAgentCLI = true},
       {Agent::working, "agent is working (5% CPU)"}},
      {"the window's agent streaming", {.windowAgentStreaming = true}, {Agent::working, "VORLIX agent is mid-turn"}},
      {"the window's agent streaming, focus elsewhere", {.windowAgentStreaming = true, .anotherPaneFocused = true}, {}},
      {"a command-line agent before the window's agent",
       with(claude, [](auto& i) { i.cpuPercent = 0.3, i.windowAgentStreaming = true; }),
       {Agent::waitingInput, "claude is idle \u2014 likely waiting for input"}},
      {"a report before the window's agent", {.oscState = Progress::State::pause, .windowAgentStreaming = true},
       {Agent::waitingInput, "OSC progress paused \u2014 waiting on input"}},
  };
  // An inputs struct does not say which row failed, so the name is added to the message.
  for (const auto& row : cases) EXPECT_EQ(Detector::activity(row.inputs), row.activity) << row.name;
}

// The rows cover letter case, paths, a trailing slash and tabs between words. "server.js" shows
// that "serve" must be a whole word, and "claude.txt" that an agent's name must be too.
TEST(PaneAgentActivity, KnownAgentsByCommandOrAWordOfTheCommandLine) {
  const struct {
    std::optional<std::string> command;
    std::optional<std::string> argv;
    bool agent;
  } cases[] = {
      {"claude", std::nullopt, true},
      {"Claude", "Claude --resume", true},
      {"ollama", "ollama serve", false},
      {"ollama", "ollama run llama3", true},
      {"python3", "python3 /usr/local/bin/aider --model x", true},
      {"node", "npx codex", true},
      {"node", "node /opt/aider/", true},
      {"node", "node server.js", false},
      {"vim", "vim claude.txt", false},
      {std::nullopt, std::nullopt, false},
      {"bash", "bash\t-c  \tgoose", true},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(Detector::matchesAgentCLI(row.command, row.argv), row.agent)
        << row.command.value_or("(none)") << " / " << row.argv.value_or("(none)");
  }
}

// Pairs the first and last frame of both ranges with neighbours just outside, U+2800 and U+25D4.
// The last row is a three-byte sequence cut after two bytes, which must give no match rather than
// a read past the end.
TEST(PaneAgentActivity, SpinnerFramesBeginTheTitle) {
  const struct {
    std::string title;
    bool spinner;
  } cases[] = {
      {"\u280B claude", true}, {"\u2801", true}, {"\u28FF x", true}, {"\u2800 blank", false},
      {"\u25D0 half", true},   {"\u25D3", true}, {"\u25D4", false},  {"claude \u280B", false},
      {"", false},             {"\xE2\xA0", false},
  };
  for (const auto& row : cases) EXPECT_EQ(Detector::titleShowsWorking(row.title), row.spinner) << row.title;
}

TEST(PaneAgentActivity, AQuietPeriodFollowsOnlyALongBusySpell) {
  const AgentQuietGrace::Time start{};
  AgentQuietGrace grace;
  grace.update(true, start);
  grace.update(false, start + 2s);
  EXPECT_EQ(grace.remaining(start + 2s), std::nullopt) << "2 s is short";
  grace.update(true, start + 10s);
  // The spell lasts 12.5 - 10 = 2.5 s, exactly the shortest that earns a quiet period, so the
  // bound is inclusive.
  grace.update(false, start + 12500ms);
  EXPECT_EQ(grace.remaining(start + 12500ms), 6s);
  // 18 - 12.5 = 5.5 s of the 6 are used up; half a second later nothing is left.
  EXPECT_EQ(grace.remaining(start + 18s), 500ms);
  EXPECT_EQ(grace.remaining(start + 18500ms), std::nullopt);
}

// One pane's detector over a runtime of its own.
class PaneAgentActivityDetection : public ::testing::Test {
 protected:
  // Makes two changes, one after the other. The first goes through the path for a new command, the
  // second through the one for an unchanged command.
  void runAgent(const std::string& command) {
    runtime.foregroundCommand.set(command);
    runtime.foregroundArgv.set(command);
  }
  // Reads the runtime rather than the detector, so what is compared is what was really handed
  // over.
  Detector::Activity reported() const {
    return {runtime.agentActivityState.get(), runtime.agentActivityReason.get()};
  }

  testing::TerminalWindows windows;
  std::shared_ptr<SurfaceViewModel> pane = windows.pane();
  TabRuntime runtime{100, pane->id};
  // Declared last because it is built from the runtime and the pane, and so it is destroyed before
  // them.
  Detector detector{runtime, *pane};
};

TEST_F(PaneAgentActivityDetection, AReportDecidesUntilItsProgramEnds) {
  EXPECT_EQ(reported(), Detector::Activity{});
  runAgent("make");
  pane->setProgressReport(Progress{.state = Progress::State::error, .progress = std::nullopt});
  EXPECT_EQ(reported(), (Detector::Activity{Agent::error, "OSC progress reported an error"}));
  // The program's end is what clears the error, both in the detector and in the pane.
  runtime.foregroundCommand.set(std::nullopt);
  EXPECT_EQ(reported(), Detector::Activity{});
  EXPECT_EQ(pane->progressReport.get(), std::nullopt) << "the pane drops the report too";

  pane->setProgressReport(Progress{.state = Progress::State::set, .progress = 5});
  EXPECT_EQ(reported().reason, "OSC progress active (5%)") << "a report at the prompt stays";
  // No program ran before this one, so the report made at the prompt is not taken for a
  // predecessor's.
  runAgent("cargo");
  EXPECT_EQ(reported().reason, "OSC progress active (5%)") << "a program started after the report keeps it";
  // Now a program is replaced, which clears the report for the detector.
  runAgent("rustc");
  EXPECT_EQ(reported(), Detector::Activity{}) << "another program clears it";
  // The pane still has the report: it is dropped there only when the foreground becomes empty.
  EXPECT_EQ(pane->progressReport.get(), (Progress{.state = Progress::State::set, .progress = 5}));
}

TEST_F(PaneAgentActivityDetection, AnAgentWorksWhileBusyAndWaitsAfterItsQuietPeriod) {
  runAgent("claude");
  // CPU use is still 0 here, so a known agent waits from the start.
  EXPECT_EQ(reported().state, Agent::waitingInput);
  runtime.stats.update(42.6, 0);
  EXPECT_EQ(reported(), (Detector::Activity{Agent::working, "claude is working (43% CPU)"}));
  // 47 is 4.4 above the 42.6 of the last reason, less than the step of 10.
  runtime.stats.update(47, 0);
  EXPECT_EQ(reported().reason, "claude is working (43% CPU)") << "a step below 10 keeps the reason";
  // 11 above 42.6, because the sample of 47 did not move the point of comparison.
  runtime.stats.update(53.6, 0);
  EXPECT_EQ(reported().reason, "claude is working (54% CPU)");

  // Makes the busy spell 10 s long, well over the 2.5 s that a quiet period needs.
  windows.queue.advance(10s);
  // Falls below the busy level of 1.5, so the six seconds start now.
  runtime.stats.update(0.5, 0);
  EXPECT_EQ(reported(), (Detector::Activity{Agent::working, "claude is working"}));
  windows.queue.advance(5999ms);
  EXPECT_EQ(reported().state, Agent::working);
  // Completes the six seconds. No new signal arrives, so the change to waiting comes from the
  // timer.
  windows.queue.advance(1ms);
  EXPECT_EQ(reported(), (Detector::Activity{Agent::waitingInput, "claude is idle \u2014 likely waiting for input"}));

  // A spell of 2 s is too short for a quiet period, and the drop to 0 shows at once.
  runtime.stats.update(30, 0);
  windows.queue.advance(2s);
  runtime.stats.update(0, 0);
  EXPECT_EQ(reported().state, Agent::waitingInput) << "at once after a short spell";
  // The spinner alone brings the agent back to working at 0% CPU.
  pane->titleState.title.set("\u280B thinking");
  EXPECT_EQ(reported(), (Detector::Activity{Agent::working, "claude is working"}));
}

// The two panes of one window, each with its detector, and the window's
// agent in a registry of their own.
class WindowAgentActivity : public ::testing::Test {
 protected:
  Detector::Activity reported(const TabRuntime& runtime) const {
    return {runtime.agentActivityState.get(), runtime.agentActivityReason.get()};
  }
  // The fixture's own registry, so agents from other tests cannot appear; the notification centre
  // is the shared one, where the focus changes are heard.
  Detector::Sources sources() { return {registry, NotificationCenter::shared()}; }

  testing::TerminalWindows windows;
  std::shared_ptr<TerminalController> controller = windows.open();
  std::shared_ptr<SurfaceViewModel> left = controller->surfaceTree.get().surfaceAt(0);
  std::shared_ptr<SurfaceViewModel> right = controller->newSplit(*left, SplitInsertDirection::right);
  // Held by a shared_ptr, since the detector takes a weak pointer from the agent when it attaches.
  std::shared_ptr<testing::RecordedAgentManager> agent = std::make_shared<testing::RecordedAgentManager>(std::nullopt);
  WindowAgentRegistry registry{{.notifications = NotificationCenter::shared(),
                                .backgroundHost = [] -> AgentBackgroundChatHost& {
                                  return AgentBackgroundChatHost::shared();
                                },
                                .chatStore = [] { return nullptr; }}};
  TabRuntime leftRuntime{100, left->id};
  TabRuntime rightRuntime{101, right->id};
};

TEST_F(WindowAgentActivity, TheWindowsStreamingAgentCountsInItsFocusedPaneOnly) {
  // Registered before the detectors are made, so their constructors find it and attach.
  registry.registerManager(*agent, *windows.viewOf(*controller));
  const Detector leftDetector{leftRuntime, *left, sources()};
  const Detector rightDetector{rightRuntime, *right, sources()};
  // Nothing streams yet, so this focus change alone alters no state; the focus is looked up when
  // streaming begins.
  controller->focusedSurfaceDidChange(right);
  agent->setStreaming(true);
  const Detector::Activity midTurn{Agent::working, "VORLIX agent is mid-turn"};
  EXPECT_EQ(reported(rightRuntime), midTurn);
  EXPECT_EQ(reported(leftRuntime), Detector::Activity{});
  // Both detectors hear this while the agent streams, and the state passes from one pane to the
  // other without a signal from the agent.
  controller->focusedSurfaceDidChange(left);
  EXPECT_EQ(reported(leftRuntime), midTurn) << "the focus change is heard";
  EXPECT_EQ(reported(rightRuntime), Detector::Activity{});
  agent->setStreaming(false);
  EXPECT_EQ(reported(leftRuntime), Detector::Activity{});
}

TEST_F(WindowAgentActivity, ADetectorMadeBeforeTheAgentFollowsItOnceRefreshed) {
  // Made while the registry has no agent, so the constructor attaches to nothing.
  Detector detector{rightRuntime, *right, sources()};
  controller->focusedSurfaceDidChange(right);
  registry.registerManager(*agent, *windows.viewOf(*controller));
  agent->setStreaming(true);
  EXPECT_EQ(reported(rightRuntime), Detector::Activity{}) << "not attached yet";
  // Attaching reads the streaming flag at once, so the reply already under way shows without a
  // further signal.
  detector.refreshAgentBinding();
  EXPECT_EQ(reported(rightRuntime), (Detector::Activity{Agent::working, "VORLIX agent is mid-turn"}));
}

}  // namespace
}  // namespace vorlix
