#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "agent/core/TerminalPane.h"
#include "agent/safety/guards/AgentBranchGuard.h"
#include "agent/safety/guards/AgentCommandRules.h"
#include "agent/tools/AgentToolRunner.h"
#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// Records when Enter was pressed on it, on the queue's clock.
class EnterCountingPane final : public TerminalPane {
 public:
  // The queue is held by reference and must outlive the pane; the fixture's queue does, as the
  // pane is a local of the test body.
  explicit EnterCountingPane(const testing::ManualMainQueue& queue) : queue_(queue) {}
  UUID id() const override { return id_; }
  std::optional<std::string> pwd() const override { return std::nullopt; }
  std::string title() const override { return ""; }
  bool isReadOnly() const override { return false; }
  bool acceptsInput() const override { return true; }
  std::optional<std::string> visibleContents() const override { return std::nullopt; }
  std::optional<std::string> screenContents() const override { return std::nullopt; }
  void typeText(const std::string&) override {}
  void send(const std::string& text, bool pressEnter) override {
    // A deferred Enter arrives as empty text with pressEnter set. Text sent together with Enter is
    // left out, so the count covers bare presses.
    if (text.empty() && pressEnter) enters.push_back(queue_.now());
  }
  void didDetach() override {}

  std::vector<std::chrono::steady_clock::time_point> enters;

 private:
  UUID id_;
  const testing::ManualMainQueue& queue_;
};

// Switches on the two-key check: with no guard installed the same staged line gives no reason, as
// the first test shows before it installs this one.
class HoldingBranchGuard final : public AgentBranchGuard {
 public:
  bool holdsIrreversibleCommands() const override { return true; }
};

// Denies a send_keys text containing "rm -rf" and has no opinion on anything else. A staged line
// therefore has to be submitted to the rules under the name send_keys to be refused here.
class DenyingCommandRules final : public AgentCommandRules {
 public:
  std::optional<Decision> check(const std::string& toolName, const std::string& inputJSON,
                                const std::optional<UUID>&) override {
    // Recorded before the decision, so texts that pass are listed too. An input without a "text"
    // string makes at() or get() throw and fails the test.
    checked.push_back(nlohmann::json::parse(inputJSON).at("text").get<std::string>());
    if (toolName != "send_keys" || checked.back().find("rm -rf") == std::string::npos) return std::nullopt;
    return Decision{.verdict = Verdict::deny, .message = "Blocked by command rule: rm -rf."};
  }
  Lines checked;
};

class AgentStagedLinesTest : public ::testing::Test {
 protected:
  // Staged lines outlive the fixture, and a call that names no pane looks at every pane's line, so
  // leftovers would leak into the next test. The guard is uninstalled here because the member it
  // points to is destroyed right after this body.
  ~AgentStagedLinesTest() override {
    for (const UUID& pane : {first, second}) AgentToolRunner::clearStagedLine(pane);
    AgentBranchGuard::install(nullptr);
    AgentCommandRules::install(nullptr);
  }

  // Takes any JSON value, not just an object, so a test can also pass malformed input through the
  // same path as real input.
  std::optional<std::string> reason(std::string_view tool, const nlohmann::json& input) {
    return AgentToolRunner::stagedLineTwoKeyReason(tool, input.dump(), std::nullopt);
  }

  testing::ManualMainQueue queue;
  HoldingBranchGuard guard;
  UUID first;
  UUID second;
};

TEST_F(AgentStagedLinesTest, EnterOnAStagedIrreversibleLineNeedsASecondKey) {
  // Two pieces typed one after the other must read as one line, `git push origin`.
  AgentToolRunner::appendStagedText("git push ", first);
  AgentToolRunner::appendStagedText("origin", first);
  const nlohmann::json onFirst{{"pane_id", first.string()}};
  EXPECT_EQ(reason("terminal_press_enter", onFirst), std::nullopt) << "the stand-in guard holds nothing back";
  AgentBranchGuard::install(&guard);
  const std::string pushReason = "Enter submits the staged line `git push origin`: git push origin.";
  struct Case {
    std::string tool;
    nlohmann::json input;
    std::optional<std::string> reason;
  };
  // With no pane_id the staged line of the first pane is still found, while naming the empty
  // second pane finds nothing. Ctrl+M and ^j count as Enter since they are carriage return and
  // line feed; Shift+Enter and a plain m do not. For send_keys the new text is joined to the
  // staged line before judging, and without submit nothing is held.
  const std::vector<Case> cases{
      {"terminal_press_enter", onFirst, pushReason},
      {"terminal_press_enter", nlohmann::json::object(), pushReason},
      {"terminal_press_enter", {{"pane_id", second.string()}}, std::nullopt},
      {"terminal_press_key", {{"pane_id", first.string()}, {"key", "enter"}}, pushReason},
      {"terminal_press_key", {{"pane_id", first.string()}, {"key", "enter"}, {"mods", {"shift"}}}, std::nullopt},
      {"terminal_press_key", {{"pane_id", first.string()}, {"key", "m"}, {"mods", {"ctrl"}}}, pushReason},
      {"terminal_press_key", {{"pane_id", first.string()}, {"key", "^j"}}, pushReason},
      {"terminal_press_key", {{"pane_id", first.string()}, {"key", "m"}}, std::nullopt},
      {"terminal_press_key", {{"pane_id", first.string()}, {"key", "nokey"}}, std::nullopt},
      {"send_keys", {{"pane_id", first.string()}, {"text", " --force"}, {"submit", true}},
       "Enter submits the staged line `git push origin --force`: git push --force."},
      {"send_keys", {{"pane_id", first.string()}, {"text", " --force"}}, std::nullopt},
      {"pane_type", {{"to", first.string()}, {"submit", true}}, pushReason},
      {"read_terminal", onFirst, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(reason(c.tool, c.input), c.reason) << c.tool << " " << c.input.dump();
  // Dumps to a valid JSON string that is not an object, which has to yield no reason instead of an
  // exception.
  EXPECT_EQ(reason("terminal_press_enter", "not an object"), std::nullopt);
  AgentToolRunner::clearStagedLine(first);
  EXPECT_EQ(reason("terminal_press_enter", nlohmann::json::object()), std::nullopt);
}

TEST_F(AgentStagedLinesTest, TheReasonQuotesTheFirst200CharactersOfALongLine) {
  AgentBranchGuard::install(&guard);
  // A harmless line in another pane must not hide the held one when no pane is named.
  AgentToolRunner::appendStagedText("ls", second);
  // 13 characters plus 237 make 250, so the quote ends after 187 of the x's and carries no
  // ellipsis.
  const std::string line = "rm -rf build " + std::string(237, 'x');
  AgentToolRunner::appendStagedText(line, first);
  EXPECT_EQ(reason("terminal_press_enter", nlohmann::json::object()),
            "Enter submits the staged line `" + line.substr(0, 200) + "`: rm -rf.");
}

TEST_F(AgentStagedLinesTest, CandidatesAreTheNamedPanesLineElseEveryPanesLine) {
  EXPECT_EQ(AgentToolRunner::stagedLineCandidates(std::nullopt, ""), Lines{});
  EXPECT_EQ(AgentToolRunner::stagedLineCandidates(std::nullopt, "ls"), Lines{"ls"});
  AgentToolRunner::appendStagedText("echo ", first);
  AgentToolRunner::appendStagedText("cat ", second);
  // Asking for candidates joins the text for the answer without storing it: the take below still
  // returns "echo " and not "echo x".
  EXPECT_EQ(AgentToolRunner::stagedLineCandidates(first.string(), "x"), Lines{"echo x"});
  EXPECT_EQ(AgentToolRunner::stagedLineCandidates(UUID().string(), ""), Lines{});
  // An unreadable pane id widens the search to every pane, whereas a well-formed but unknown id,
  // as above, matches none.
  EXPECT_EQ(AgentToolRunner::stagedLineCandidates("not a uuid", "x"), (Lines{"echo x", "cat x"}));
  EXPECT_EQ(AgentToolRunner::takeStagedLine(first), "echo ");
  EXPECT_EQ(AgentToolRunner::takeStagedLine(first), std::nullopt);
}

TEST_F(AgentStagedLinesTest, AStagedLineKeepsItsLast16384Characters) {
  AgentToolRunner::appendStagedText(std::string(16384, 'a'), first);
  // 16,386 characters in total, so the two oldest are dropped and 16,382 a's remain before "bc".
  AgentToolRunner::appendStagedText("bc", first);
  EXPECT_EQ(AgentToolRunner::takeStagedLine(first), std::string(16382, 'a') + "bc");
  // Characters, not bytes: 8,193 two-byte letters pass 16,384 bytes and stay.
  std::string accented;
  for (int i = 0; i < 8193; ++i) accented += "\u00e9";
  AgentToolRunner::appendStagedText(accented, first);
  EXPECT_EQ(AgentToolRunner::takeStagedLine(first), accented);
}

TEST_F(AgentStagedLinesTest, OnlyADenyingRuleRefusesAStagedLine) {
  EXPECT_EQ(AgentToolRunner::checkStagedLine("rm -rf /"), std::nullopt) << "the stand-in rules decide nothing";
  DenyingCommandRules rules;
  AgentCommandRules::install(&rules);
  // Blank text is not put to the rules at all, and the next line is trimmed first; the single
  // entry in rules.checked proves both.
  EXPECT_EQ(AgentToolRunner::checkStagedLine(" \n\t "), std::nullopt);
  EXPECT_EQ(AgentToolRunner::checkStagedLine("  rm -rf /\n"),
            "Blocked by command rule: rm -rf. The line staged in this pane was not submitted.");
  EXPECT_EQ(rules.checked, Lines{"rm -rf /"});

  EXPECT_EQ(AgentToolRunner::trackTypedText("rm -r", false, {first, second}), std::nullopt);
  EXPECT_EQ(AgentToolRunner::trackTypedText("", false, {first}), std::nullopt);
  // The first pane's line becomes "rm -rf x", is refused and is dropped. Handling stops there, so
  // the second pane keeps "rm -r" without the new "f x".
  EXPECT_EQ(AgentToolRunner::trackTypedText("f x", true, {first, second}),
            "Blocked by command rule: rm -rf. The line staged in this pane was not submitted.");
  EXPECT_EQ(AgentToolRunner::takeStagedLine(first), std::nullopt);
  EXPECT_EQ(AgentToolRunner::takeStagedLine(second), "rm -r") << "the panes after a refusal stay untouched";
}

TEST_F(AgentStagedLinesTest, LongOrMultiLineTextWaitsForItsEnter) {
  struct Case {
    std::string text;
    bool defers;
  };
  // 200 characters is the last length that does not wait. Vertical tab, U+0085 and U+2028 count as
  // line breaks along with \n and \r. In the final case \r\n may count as one character, which
  // leaves the length at 200, so the break itself has to cause the wait.
  const std::vector<Case> cases{
      {std::string(200, 'x'), false}, {std::string(201, 'x'), true}, {"a\nb", true},      {"\u2028", true},
      {"a\rb", true},                 {"\x0b", true},                 {"\u0085", true},    {"", false},
      {std::string(199, 'x') + "\r\n", true},
  };
  for (const Case& c : cases) EXPECT_EQ(AgentToolRunner::needsDeferredEnter(c.text), c.defers) << c.text.size();
}

TEST_F(AgentStagedLinesTest, ADeferredEnterIsPressedOnceLateOrAtTheNextInput) {
  const auto pane = std::make_shared<EnterCountingPane>(queue);
  const auto start = queue.now();
  AgentToolRunner::scheduleDeferredEnter(pane);
  queue.advance(100ms);
  AgentToolRunner::scheduleDeferredEnter(pane);
  EXPECT_EQ(pane->enters, std::vector{start + 100ms}) << "the first is pressed when the second is scheduled";
  // Reaches 349 ms, one short of the second Enter's due time of 100 + 250. It also passes 250 ms,
  // when the first would have fired had scheduling the second not used it up.
  queue.advance(249ms);
  EXPECT_EQ(pane->enters.size(), 1u);
  queue.advance(1ms);
  EXPECT_EQ(pane->enters, (std::vector{start + 100ms, start + 350ms}));
  queue.advance(1s);
  EXPECT_EQ(pane->enters.size(), 2u);

  AgentToolRunner::scheduleDeferredEnter(pane);
  // The first flush presses the waiting Enter at once; the second flush and the later second of
  // clock time find nothing left to press.
  AgentToolRunner::flushPendingEnter(pane->id());
  AgentToolRunner::flushPendingEnter(pane->id());
  queue.advance(1s);
  EXPECT_EQ(pane->enters.size(), 3u);
}

}  // namespace
}  // namespace vorlix
