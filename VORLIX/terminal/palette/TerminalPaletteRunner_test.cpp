/*
 * Checks which pane each palette command reaches, in what order and after what delay. Fake panes
 * write every call into one journal owned by the fixture, so a single list shows the order across
 * a pane and its splits. The fixture's `After` queues the work instead of waiting, and a test
 * calls `runLater` to stand for the moment when the delay has passed.
 */
#include "terminal/palette/TerminalPaletteRunner.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes what reaches it, by name; its splits are named with a "+".
class FakePane final : public TerminalPalettePane {
 public:
  FakePane(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(&journal) {}

  void sendText(const std::string& text) override { journal_->push_back(name_ + " text " + text); }
  void pressEnter() override { journal_->push_back(name_ + " enter"); }
  void performBindingAction(const std::string& action) override { journal_->push_back(name_ + " action " + action); }
  std::shared_ptr<TerminalPalettePane> splitRight() override {
    journal_->push_back(name_ + " split");
    // The new pane shares the journal and adds a "+" to the name, so work done in a split of
    // "pane" is noted under "pane+".
    return splits ? std::make_shared<FakePane>(name_ + "+", *journal_) : nullptr;
  }

  bool splits = true;

 private:
  std::string name_;
  std::vector<std::string>* journal_;
};

struct TerminalPaletteRunnerTest : ::testing::Test {
  // Holds the delayed work until `runLater`.
  TerminalPaletteRunner runner() {
    // The function holds the fixture, not the runner, so each test may use a temporary runner and
    // still find its queued work here.
    return TerminalPaletteRunner(pane, [this](std::chrono::milliseconds delay, std::function<void()> fn) {
      delays.push_back(delay);
      later.push_back(std::move(fn));
    });
  }
  void runLater() {
    // The queue is emptied before the functions run, so work queued by one of them would wait for
    // the next `runLater` instead of changing the vector being walked.
    for (auto& fn : std::exchange(later, {})) fn();
  }

  std::vector<std::string> journal;
  std::shared_ptr<FakePane> pane = std::make_shared<FakePane>("pane", journal);
  std::vector<std::chrono::milliseconds> delays;
  std::vector<std::function<void()>> later;
};

TEST_F(TerminalPaletteRunnerTest, PerformsTheActionInTheNewSplitAMomentAfterTheSplit) {
  // This runner is destroyed at the end of the statement, before `runLater`, so the delayed work
  // has to carry all it needs.
  runner().runActionInNewSplit("new_split:down");
  EXPECT_THAT(journal, ElementsAre("pane split"));
  runLater();
  EXPECT_THAT(journal, ElementsAre("pane split", "pane+ action new_split:down"));
  EXPECT_THAT(delays, ElementsAre(std::chrono::milliseconds(150)));
}

TEST_F(TerminalPaletteRunnerTest, RefusedSplitDoesNothingInThePalettesPane) {
  pane->splits = false;
  runner().runActionInNewSplit("reset");
  runner().openFolderInNewSplit("/tmp");
  runLater();
  EXPECT_THAT(journal, ElementsAre("pane split", "pane split"));
  EXPECT_THAT(delays, IsEmpty());
}

TEST_F(TerminalPaletteRunnerTest, ChangesFolderInTheNewSplitOnlyForAFolderTheShellCanRead) {
  struct Case {
    std::optional<std::string> folder;
    std::vector<std::string> typed;
  };
  // A single quote inside the path closes the quoted part, is escaped, and opens it again:
  // /srv/it's is typed as '/srv/it'\''s'. The other three rows still split the pane but type
  // nothing, the last because of its line break.
  for (const Case& row : {Case{"/srv/it's", {"pane+ text cd '/srv/it'\\''s'", "pane+ enter"}}, Case{std::nullopt, {}},
                          Case{"", {}}, Case{"/tmp/a\nrm -rf ~", {}}}) {
    journal.clear();
    runner().openFolderInNewSplit(row.folder);
    runLater();
    std::vector<std::string> expected{"pane split"};
    expected.insert(expected.end(), row.typed.begin(), row.typed.end());
    EXPECT_EQ(journal, expected) << row.folder.value_or("(none)");
  }
}

TEST_F(TerminalPaletteRunnerTest, TypesCommandsIntoThePalettesPane) {
  runner().runCommand("make test", false);
  runner().runCommand("npm start", true);
  runner().runCommand("", true);
  runner().signInGitHubWithToken();
  // The empty command adds only an Enter, which is why two "pane enter" entries stand side by
  // side.
  EXPECT_THAT(journal, ElementsAre("pane text make test", "pane text npm start", "pane enter", "pane enter",
                                   "pane text gh auth login --with-token", "pane enter"));
  EXPECT_THAT(delays, IsEmpty());
}

}  // namespace
}  // namespace vorlix
