/*
 * Runs the terminal tools by name through `AgentToolRunner::execute` and compares whole results,
 * and for live panes also the input a recorder saw arrive. The fixture opens two windows on a test
 * queue, and a call that names no pane lands on `left`, the focused one. Reads of fixed text use a
 * fake pane behind an injected host instead. Command rules, staged lines and pending provenance
 * marks are reached through static or shared access, so tests clear them between steps and the
 * fixture's destructor resets the rules and the staged line.
 */
#include "agent/tools/terminal/AgentTerminalTools.h"

#include <cstdio>
#include <variant>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "agent/safety/guards/AgentCommandRules.h"
#include "agent/tools/terminal/WindowPaneHost.h"
#include "base/testing/BlockingWait.h"
#include "bridge/InputKeys.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/intel/CommandProvenanceTracker.h"
#include "terminal/testing/PaneInputRecorder.h"
#include "terminal/testing/TerminalWindows.h"

namespace vorlix {

// Stands outside the unnamed namespace because googletest finds it through its argument's type. It
// prints the error flag, text and replay id, so a failed comparison shows which part differs.
void PrintTo(const AgentToolRunner::Result& result, std::ostream* out) {
  *out << (result.isError ? "error " : "ok ") << ::testing::PrintToString(result.text)
       << (result.replaySurfaceId ? " replay " + result.replaySurfaceId->string() : std::string());
}

namespace {

using nlohmann::json;
using Result = AgentToolRunner::Result;
using Sent = testing::PaneInputRecorder::Sent;

Sent enterKey(Input::Action action) { return Input::KeyEvent{.action = action, .keycode = *keyCode(Input::Key::enter)}; }
// What a pane receives for a plain Enter: a press, then a release, with no mods and no text.
const std::vector<Sent> enter{enterKey(Input::Action::press), enterKey(Input::Action::release)};

Result failure(std::string text) { return AgentToolRunner::errorResult(std::move(text)); }
Result ok(std::string text) { return AgentToolRunner::textResult(std::move(text)); }
// The expected text ends in a replay marker that the tool bodies don't write; they only set
// `replaySurfaceId`.
Result replayed(std::string text, const UUID& pane) {
  Result result = ok(std::move(text) + "\n\n[vorlix-replay surface=" + pane.string() + "]");
  result.replaySurfaceId = pane;
  return result;
}

// The output of a shell command line, the oracle of the line cuts.
std::string shellOutput(const std::string& command) {
  // Stays empty if the pipe can't be opened. Otherwise it grows by up to 256 bytes a read until a
  // read returns none.
  std::string output;
  FILE* const pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[256];
  while (const std::size_t read = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
  pclose(pipe);
  return output;
}

// A pane that shows fixed text and is no terminal surface.
class ShowingPane final : public TerminalPane {
 public:
  UUID id() const override { return id_; }
  std::optional<std::string> pwd() const override { return std::nullopt; }
  std::string title() const override { return "showing"; }
  bool isReadOnly() const override { return false; }
  bool acceptsInput() const override { return true; }
  std::optional<std::string> visibleContents() const override { return visible; }
  std::optional<std::string> screenContents() const override { return screen; }
  // Input is dropped, since `runOn` only ever runs read_terminal on this pane.
  void typeText(const std::string&) override {}
  void send(const std::string&, bool) override {}
  void didDetach() override {}

  // Kept apart so that a test can tell which of the two a `scope` reads.
  std::string visible, screen;

 private:
  UUID id_;
};

// Answers with its one pane whatever id is asked for, which lets a pane that is no terminal
// surface reach read_terminal.
class OnePaneHost final : public PaneHost {
 public:
  explicit OnePaneHost(std::shared_ptr<TerminalPane> pane) : pane_(std::move(pane)) {}
  std::shared_ptr<TerminalPane> focusedPane() override { return pane_; }
  std::vector<std::shared_ptr<TerminalPane>> allPanes() override { return {pane_}; }
  std::shared_ptr<TerminalPane> pane(const std::optional<std::string>&) override { return pane_; }

 private:
  std::shared_ptr<TerminalPane> pane_;
};

// Denies every line holding "forbidden-cmd", and keeps the lines it saw.
class ForbiddingRules final : public AgentCommandRules {
 public:
  std::optional<Decision> check(const std::string&, const std::string& inputJSON, const std::optional<UUID>&) override {
    const json input = json::parse(inputJSON);
    // The line to check may come under `text` or `command`; with neither, an empty string is
    // recorded.
    seen.push_back(input.value("text", input.value("command", std::string())));
    // A substring match on the whole line, so "forbidden" and "-cmd" pass on their own and only
    // their joined line is denied.
    if (seen.back().find("forbidden-cmd") == std::string::npos) return std::nullopt;
    return Decision{.verdict = Verdict::deny, .message = "Blocked by command rule: forbidden-cmd."};
  }
  // In order of checking, so `back()` is the line checked last.
  std::vector<std::string> seen;
};

// `first` holds `left` and `right` side by side, and `second` holds `elsewhere`, so tests can aim
// inside and outside the calling window.
class AgentTerminalToolsTest : public ::testing::Test {
 protected:
  AgentTerminalToolsTest() {
    left = windows.pane();
    right = windows.pane();
    elsewhere = windows.pane();
    first = windows.open(std::nullopt, SurfaceTree(SurfaceTree::Node::makeSplit(SplitDirection::horizontal, 0.5,
                                                                                SurfaceTree::Node::makeLeaf(left),
                                                                                SurfaceTree::Node::makeLeaf(right)),
                                                   nullptr));
    second = windows.open(std::nullopt, SurfaceTree(SurfaceTree::Node::makeLeaf(elsewhere), nullptr));
    first->focusedSurfaceDidChange(left);
    // Lets the work queued by opening the windows and moving the focus finish before a test body
    // starts.
    windows.queue.runUntilIdle();
  }
  ~AgentTerminalToolsTest() override {
    // Rules are installed by pointer from a test body's local variable, which is already gone
    // here, so the pointer must not stay installed.
    AgentCommandRules::install(nullptr);
    // Only `left` needs this, being the one pane where these tests leave text staged.
    AgentToolRunner::clearStagedLine(left->id);
  }

  // Calls a tool as from the first window and drives the test queue until its task is done.
  Result run(const std::string& tool, const json& input, AgentMode mode = AgentMode::full) {
    AgentToolContext context;
    context.hostWindow = first->window()->id();
    context.mode = mode;
    return testing::blockingWait(AgentToolRunner::execute(tool, input.dump(), std::move(context)), windows.queue);
  }
  // Always runs read_terminal, with the given pane supplied by an injected host rather than by a
  // window.
  Result runOn(const std::shared_ptr<TerminalPane>& pane, const json& input) {
    AgentToolContext context;
    context.injectedPaneHost = std::make_shared<OnePaneHost>(pane);
    return testing::blockingWait(AgentToolRunner::execute("read_terminal", input.dump(), std::move(context)),
                                 windows.queue);
  }

  // Declared first and so destroyed last, after the installed host, the panes and the controllers.
  testing::TerminalWindows windows;
  InstalledWindowPaneHost installedHost;
  std::shared_ptr<SurfaceViewModel> left, right, elsewhere;
  std::shared_ptr<TerminalController> first, second;
};

// Checks the text path against a shell's own output, with `tail -n 3` as the reference for the
// line cut.
TEST_F(AgentTerminalToolsTest, ReadTerminalCutsTrimsAndPicksItsFormat) {
  const std::string tenLines = shellOutput("printf 'line %s\\n' 1 2 3 4 5 6 7 8 9 10");
  const std::string lastThree = shellOutput("printf 'line %s\\n' 1 2 3 4 5 6 7 8 9 10 | tail -n 3");
  auto pane = std::make_shared<ShowingPane>();
  // The blank line in front and the spaces behind must both be trimmed away, leaving the ten
  // lines.
  pane->visible = "\n" + tenLines + "  \n";
  pane->screen = "older\n" + tenLines;
  // Shell output ends in a newline and a trimmed read does not, so the last character is dropped.
  const std::string visible = tenLines.substr(0, tenLines.size() - 1);
  struct Case {
    json input;
    Result expected;
  };
  // An unknown format is refused, but the misspelt scope "Full" just reads the visible text.
  // Limits of 0 and -1 cut nothing, 3.9 counts as 3, and 40 exceeds the ten lines, so all of them
  // return.
  const std::vector<Case> cases{
      {json::object(), ok(visible)},
      {{{"format", "text"}}, ok(visible)},
      {{{"format", "TEXT"}}, failure("Unknown format \"TEXT\". Use \"text\" (default) or \"vt\".")},
      {{{"format", "vt"}}, failure("This pane can't be read as VT.")},
      {{{"scope", "Full"}}, ok(visible)},
      {{{"scope", "full"}}, ok("older\n" + visible)},
      {{{"max_lines", 0}}, ok(visible)},
      {{{"max_lines", -1}}, ok(visible)},
      {{{"max_lines", 3}}, ok(lastThree.substr(0, lastThree.size() - 1))},
      {{{"max_lines", 3.9}}, ok(lastThree.substr(0, lastThree.size() - 1))},
      {{{"max_lines", 40}}, ok(visible)},
  };
  for (const Case& c : cases) EXPECT_EQ(runOn(pane, c.input), c.expected) << c.input;
  // Nothing but blanks reads as the placeholder rather than as an empty text.
  pane->visible = " \n\t \n";
  EXPECT_EQ(runOn(pane, json::object()), ok("<terminal empty>"));
}

// The test puts no text of its own on the live screen, so only the payload's shape and its line
// bound are checked.
TEST_F(AgentTerminalToolsTest, ReadTerminalGivesALivePanesScreenAsVT) {
  const Result read = run("read_terminal", {{"format", "vt"}, {"max_lines", 2}});
  ASSERT_FALSE(read.isError) << read.text;
  const json payload = json::parse(read.text);
  EXPECT_EQ(payload.at("format"), "vt");
  EXPECT_EQ(payload.at("encoding"), "base64");
  EXPECT_LE(payload.at("lines").get<int>(), payload.at("rows").get<int>());
  EXPECT_TRUE(payload.at("cursor").contains("visible"));
}

// Follows one pane through staged text, a dry run, and an Enter that is first flushed early and
// then left to its timer.
TEST_F(AgentTerminalToolsTest, SendKeysStagesTypesAndSubmitsWithEnterLaterForLongText) {
  testing::PaneInputRecorder recorder(*left);
  EXPECT_EQ(run("send_keys", {{"text", ""}}), failure("Missing or empty `text`."));
  EXPECT_EQ(run("send_keys", {{"text", " "}}), ok("Typed 1 character(s) into pane " + left->id.string() + "."));
  EXPECT_EQ(recorder.take(), std::vector<Sent>{std::string(" ")});
  // Drops the staged space so that it isn't joined to the submits below.
  AgentToolRunner::clearStagedLine(left->id);

  EXPECT_EQ(run("send_keys", {{"text", "ls"}, {"submit", true}}, AgentMode::dryRun),
            ok("Typed 2 character(s); dry-run skipped Enter."));
  EXPECT_EQ(recorder.take(), std::vector<Sent>{std::string("ls")});

  // Long enough that its Enter is deferred, while the two characters of "ls" are not used to test
  // that.
  const std::string line(201, 'x');
  const auto start = windows.queue.now();
  EXPECT_EQ(run("send_keys", {{"text", line}, {"submit", true}}),
            replayed("Typed 201 character(s) and pressed Enter.", left->id));
  EXPECT_EQ(recorder.take(), std::vector<Sent>{line}) << "the Enter waits";
  // The mark is already pending though the Enter has not gone out yet.
  EXPECT_EQ(CommandProvenanceTracker::shared().pending().at(left->id).back().command, line);
  EXPECT_EQ(run("send_keys", {{"text", "y"}}), ok("Typed 1 character(s) into pane " + left->id.string() + "."));
  EXPECT_EQ(recorder.take(), (std::vector<Sent>{enter[0], enter[1], std::string("y")})) << "a second call flushes it";
  // Under 250 ms on the queue's clock, which shows that the second call and not the timer released
  // the Enter.
  EXPECT_LT(windows.queue.now() - start, std::chrono::milliseconds(250));

  EXPECT_EQ(run("send_keys", {{"text", line}, {"submit", true}}).isError, false);
  // Three items complete the sequence: the text, the Enter press and its release.
  testing::runUntil(windows.queue, [&] { return recorder.sent().size() == 3; });
  EXPECT_EQ(recorder.take(), (std::vector<Sent>{line, enter[0], enter[1]}));
  EXPECT_GE(windows.queue.now() - start, std::chrono::milliseconds(250));
}

// Stages a forbidden line in pieces and tries each way to submit it, then discards it and shows
// that the same keys work again.
TEST_F(AgentTerminalToolsTest, EnterAndSubmittingKeysCheckTheStagedLine) {
  ForbiddingRules rules;
  AgentCommandRules::install(&rules);
  testing::PaneInputRecorder recorder(*left);
  // Each piece is harmless by itself, so all three calls succeed; only the joined line is denied.
  for (const char* part : {"echo ", "forbidden", "-cmd"}) EXPECT_FALSE(run("send_keys", {{"text", part}}).isError);
  recorder.take();
  const Result blocked = failure("Blocked by command rule: forbidden-cmd. The line staged in this pane was not submitted.");
  EXPECT_EQ(run("terminal_press_enter", json::object()), blocked);
  // Shows that the rules saw the pieces joined with nothing between them.
  EXPECT_EQ(rules.seen.back(), "echo forbidden-cmd");
  // Still blocked after the first refusal, because a refusal leaves the line staged.
  EXPECT_EQ(run("terminal_press_key", {{"key", "ctrl+m"}}), blocked);
  // The harmless "x" is checked as "echo forbidden-cmdx", since it would land behind the staged
  // text.
  EXPECT_EQ(run("run_command", {{"command", "x"}}),
            failure("Blocked by command rule: forbidden-cmd. The line staged in this pane was not submitted."));
  EXPECT_TRUE(recorder.take().empty()) << "nothing is pressed";

  // Clears any pending mark on `left`, so its absence after ctrl+m below means that the key itself
  // added none.
  CommandProvenanceTracker::shared().consume(left->id);
  // Discards the staged line, which is why ctrl+m and Enter go through afterwards with the rules
  // still installed.
  EXPECT_EQ(run("terminal_press_key", {{"key", "^c"}}), replayed("Pressed ctrl+c.", left->id));
  // Ctrl drops the text but keeps the unshifted 'c', so the expected event leaves `text` unset.
  const Input::KeyEvent ctrlC{.action = Input::Action::press,
                              .keycode = *keyCode(Input::Key::c),
                              .mods = {Input::Mods::ctrl},
                              .unshiftedCodepoint = 'c'};
  Input::KeyEvent released = ctrlC;
  released.action = Input::Action::release;
  EXPECT_EQ(recorder.take(), (std::vector<Sent>{ctrlC, released}));
  EXPECT_EQ(run("terminal_press_key", {{"key", "ctrl+m"}}), replayed("Pressed ctrl+m.", left->id));
  EXPECT_FALSE(CommandProvenanceTracker::shared().pending().contains(left->id)) << "ctrl+m marks no command";
  recorder.take();
  EXPECT_EQ(run("terminal_press_enter", json::object()), replayed("Pressed Enter.", left->id));
  EXPECT_EQ(recorder.take(), enter);
  EXPECT_TRUE(CommandProvenanceTracker::shared().pending().contains(left->id));
}

// Covers a missing key, an unknown key, a dry run that only names the key, and a real shifted
// letter.
TEST_F(AgentTerminalToolsTest, PressKeyNamesItsKeyAndRefusesUnknownOnes) {
  testing::PaneInputRecorder recorder(*left);
  EXPECT_EQ(run("terminal_press_key", json::object()), failure("Missing `key`."));
  const Result unknown = run("terminal_press_key", {{"key", "hyper"}, {"mods", {"ctrl", "shift"}}});
  // Only the start is compared, enough to pin the quoted key and the way its mods are written.
  EXPECT_TRUE(unknown.text.starts_with("Unknown key “hyper” with mods [\"ctrl\", \"shift\"]. Names: a letter")) << unknown.text;
  EXPECT_EQ(run("terminal_press_key", {{"key", "a"}, {"mods", {"shift"}}}, AgentMode::dryRun),
            ok("Dry-run; would press shift+a."));
  EXPECT_TRUE(recorder.take().empty());
  EXPECT_EQ(run("terminal_press_key", {{"key", "a"}, {"mods", {"shift"}}}), replayed("Pressed shift+a.", left->id));
  const std::vector<Sent> sent = recorder.take();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(std::get<Input::KeyEvent>(sent[0]).text, "A");
  // Shift changes the text to "A" while the codepoint stays that of the unshifted key.
  EXPECT_EQ(std::get<Input::KeyEvent>(sent[0]).unshiftedCodepoint, U'a');
  EXPECT_EQ(std::get<Input::KeyEvent>(sent[1]).text, std::nullopt);
}

// The trailing newline of "ls\n" must vanish in both modes, or the pane would get a line end
// besides the Enter.
TEST_F(AgentTerminalToolsTest, RunCommandTypesTheLineAndEnterOrADryRunComment) {
  testing::PaneInputRecorder recorder(*left);
  EXPECT_EQ(run("run_command", {{"command", ""}}), failure("Missing or empty `command`."));
  EXPECT_EQ(run("run_command", {{"command", "ls\n"}}), replayed("Sent: ls", left->id));
  EXPECT_EQ(recorder.take(), (std::vector<Sent>{std::string("ls"), enter[0], enter[1]}));
  EXPECT_EQ(run("run_command", {{"command", "ls\n"}}, AgentMode::dryRun),
            ok("Dry-run; command staged in terminal without Enter."));
  // Typed with its prefix and no Enter, so the recorder holds a single item.
  EXPECT_EQ(recorder.take(), std::vector<Sent>{std::string("# dry-run: ls")});
}

// Targeting reaches a pane of the other window by its id; a pane that no window shows is refused.
TEST_F(AgentTerminalToolsTest, PanesAreFoundByTargetingThenTheWindowsHost) {
  testing::PaneInputRecorder elsewhereInput(*elsewhere);
  EXPECT_EQ(run("run_command", {{"command", "ls"}, {"pane_id", elsewhere->id.string()}}),
            replayed("Sent: ls", elsewhere->id))
      << "a lone pane id of another tab resolves through targeting";
  // The three items are the text "ls", the Enter press and its release.
  EXPECT_EQ(elsewhereInput.take().size(), 3u);

  // Created but never put in a window's tree, so neither targeting nor the host can find it.
  const std::shared_ptr<SurfaceViewModel> unseen = windows.pane();
  testing::PaneInputRecorder unseenInput(*unseen);
  const std::string refusal =
      "No pane with id " + unseen->id.string() + " in the current tab. Call `list_panes` to see what's available.";
  // One input serves all four tools: it has both `text` and `command`, so none stops at its
  // missing-input check before the pane lookup.
  for (const char* tool : {"send_keys", "terminal_press_enter", "run_command", "read_terminal"}) {
    EXPECT_EQ(run(tool, {{"pane_id", unseen->id.string()}, {"text", "a"}, {"command", "a"}}), failure(refusal)) << tool;
  }
  EXPECT_TRUE(unseenInput.take().empty());
  const std::string badTab = "`tab_id` t isn't a tab id. Call `list_all_tabs` for current ids.";
  // Targeting's own failure text comes through unchanged, ahead of the wording for a missing pane.
  EXPECT_EQ(run("read_terminal", {{"tab_id", "t"}}), failure(badTab));
}

// Pins which of read-only and dry run each tool answers first.
TEST_F(AgentTerminalToolsTest, AReadOnlyPaneReceivesNothingInAnyPosture) {
  left->readonly.set(true);
  testing::PaneInputRecorder recorder(*left);
  // With no key bound to the action, the message falls back to describing the binding.
  const std::string readOnly =
      "That pane is read-only; input was not sent. Turn read-only off for this pane (its context menu, or a key bound "
      "to toggle_readonly) to let the agent type into it.";
  struct Case {
    std::string tool;
    json input;
    AgentMode mode;
    Result expected;
  };
  // Only the dry-run Enter succeeds, because it is answered before the read-only test. The key
  // tool has a shorter refusal of its own in both modes.
  const std::vector<Case> cases{
      {"send_keys", {{"text", "a"}}, AgentMode::full, failure(readOnly)},
      {"send_keys", {{"text", "a"}, {"submit", true}}, AgentMode::dryRun, failure(readOnly)},
      {"terminal_press_enter", json::object(), AgentMode::full, failure(readOnly)},
      {"terminal_press_enter", json::object(), AgentMode::dryRun, ok("Dry-run; would press Enter.")},
      {"terminal_press_key", {{"key", "a"}}, AgentMode::full, failure("That pane is read-only; the key was not sent.")},
      {"terminal_press_key", {{"key", "a"}}, AgentMode::dryRun, failure("That pane is read-only; the key was not sent.")},
      {"run_command", {{"command", "ls"}}, AgentMode::full, failure(readOnly)},
      {"run_command", {{"command", "ls"}}, AgentMode::dryRun, failure(readOnly)},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.tool, c.input, c.mode), c.expected) << c.tool << c.input;
  // Checked once after all the cases, so a single stray item from any of them fails the test.
  EXPECT_TRUE(recorder.take().empty());
}

}  // namespace
}  // namespace vorlix
