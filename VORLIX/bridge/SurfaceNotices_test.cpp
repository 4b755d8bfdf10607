/*
 * Drives a pane with posted notifications and direct calls, and checks its published values, the
 * actions it performs and the prompt it raises. Time is the manual queue's: advance moves it by an
 * exact amount, so the delays are pinned from both sides, one millisecond short and then on the
 * mark. Work that waits for a later turn runs when a test runs the queue, which lets the tests
 * look at the state between a post and its effect. Prompts are answered from a script filled in
 * beforehand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/ActionNames.h"
#include "bridge/SecureInput.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/testing/ScriptedInteraction.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ManualMainQueue;
using testing::ScriptedInteraction;
using testing::TemporaryFolder;
using namespace std::chrono_literals;

constexpr const char* placeholder = "🐚";

class SurfaceNotices : public ::testing::Test {
 protected:
  // The interaction is installed before there is a pane that could ask it anything.
  void SetUp() override {
    Interaction::install(interaction);
    pane = makePane();
    performed = pane->bindingActionPerformed.connect([this](const std::string& action) { actions.push_back(action); });
  }
  // The queue is drained after the pane has gone, so late work meets a missing pane in every test.
  void TearDown() override {
    pane.reset();
    queue.runUntilIdle();
    EXPECT_EQ(interaction.unanswered(), 0u);
  }

  // Checks with EXPECT, since the fatal ASSERT forms cannot be used in a function that returns a
  // value.
  std::shared_ptr<SurfaceViewModel> makePane() {
    SurfaceConfiguration configuration;
    configuration.command = "sleep 1000";
    std::shared_ptr<SurfaceViewModel> made = SurfaceViewModel::create(*app, configuration);
    EXPECT_NE(made->surface(), nullptr);
    return made;
  }

  void post(std::string_view name, const UserInfo& userInfo = {}) {
    // The pane is named as the sender, which is what keeps other panes from hearing the notice.
    NotificationCenter::shared().post(name, pane.get(), userInfo);
  }

  // The user answers the title prompt.
  void promptAnswered(int button, std::string text) {
    // The answer has to be in the script before the prompt is raised.
    interaction.answerPrompt(button, std::move(text));
    pane->promptTitle();
    queue.runUntilIdle();
  }

  const std::string& title() const { return pane->titleState.title.get(); }

  // Declared first and so destroyed last, after the app and the pane that use it.
  ManualMainQueue queue;
  TemporaryFolder folder;
  ScriptedInteraction interaction;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> pane;
  std::vector<std::string> actions;
  // Follows the pane made in SetUp; the actions of a pane that a test makes later are not
  // recorded.
  Connection performed;
};

// One row: a notice with its user info, and what the pane should look like once the work has run.
// Rows for ignored values check that the starting state is still there.
struct NoticeCase {
  const char* what;
  std::string_view name;
  UserInfo userInfo;
  // Checked once the main queue ran.
  std::function<void(const SurfaceViewModel&)> expect;
};

KeyboardShortcut shortcut(const char* key) { return KeyboardShortcut{KeyEquivalent(key), {}}; }

TEST_F(SurfaceNotices, EachNoticeChangesThePaneOnALaterTurnAndAValueOfAnotherTypeIsIgnored) {
  const auto key = [](std::string_view name) { return std::string(name); };
  const Rgba red{1, 0, 0, 1};
  const testing::LoadedConfig loaded("background = #102030\n");
  // The type has to be exactly a shared pointer to a const Config, as the pane looks the value up
  // by type; one to a plain Config would be ignored.
  const auto config = std::make_shared<const Config>(loaded.config());
  const std::vector<NoticeCase> cases = {
      {"an unhealthy renderer", Notifications::didUpdateRendererHealth, {{key(UserInfoKeys::health), std::int32_t(1)}},
       [](const SurfaceViewModel& model) { EXPECT_FALSE(model.healthy.get()); }},
      {"a health of another type", Notifications::didUpdateRendererHealth, {{key(UserInfoKeys::health), 1u}},
       [](const SurfaceViewModel& model) { EXPECT_TRUE(model.healthy.get()); }},
      {"a key of a sequence", Notifications::didContinueKeySequence,
       {{key(UserInfoKeys::keySequenceKey), std::optional(shortcut("a"))}},
       [](const SurfaceViewModel& model) { EXPECT_THAT(model.keySequenceState.keySequence.get(), ElementsAre(shortcut("a"))); }},
      {"a sequence step without a key", Notifications::didContinueKeySequence,
       {{key(UserInfoKeys::keySequenceKey), std::optional<KeyboardShortcut>()}},
       [](const SurfaceViewModel& model) { EXPECT_THAT(model.keySequenceState.keySequence.get(), IsEmpty()); }},
      {"a table activated", Notifications::didChangeKeyTable,
       {{key(UserInfoKeys::keyTableAction), Action::KeyTable{Action::KeyTable::Kind::activate, "resize"}}},
       [](const SurfaceViewModel& model) { EXPECT_THAT(model.keyTables.get(), ElementsAre("resize")); }},
      {"a table deactivated with none active", Notifications::didChangeKeyTable,
       {{key(UserInfoKeys::keyTableAction), Action::KeyTable{Action::KeyTable::Kind::deactivate, ""}}},
       [](const SurfaceViewModel& model) { EXPECT_THAT(model.keyTables.get(), IsEmpty()); }},
      {"a configuration", Notifications::configDidChange, {{key(Notifications::configDidChange), config}},
       [](const SurfaceViewModel& model) {
         // The loaded #102030 read back byte by byte, which shows that the posted configuration is
         // the one applied.
         EXPECT_EQ(model.derivedConfig.get().backgroundColor, (RgbColor{0x10, 0x20, 0x30}));
       }},
      {"a background colour", Notifications::colorDidChange,
       {{key(Notifications::colorDidChange), Action::ColorChange{{Action::ColorChange::Kind::Tag::background, 0}, red}}},
       [red](const SurfaceViewModel& model) { EXPECT_EQ(model.backgroundState.backgroundColor.get(), red); }},
      {"a cursor colour", Notifications::colorDidChange,
       {{key(Notifications::colorDidChange), Action::ColorChange{{Action::ColorChange::Kind::Tag::cursor, 0}, red}}},
       [](const SurfaceViewModel& model) { EXPECT_EQ(model.backgroundState.backgroundColor.get(), std::nullopt); }},
      {"read-only on", Notifications::didChangeReadonly, {{key(UserInfoKeys::readonly), true}},
       [](const SurfaceViewModel& model) { EXPECT_TRUE(model.readonly.get()); }},
      {"read-only under a bare key", Notifications::didChangeReadonly, {{"readonly", true}},
       [](const SurfaceViewModel& model) { EXPECT_FALSE(model.readonly.get()); }},
  };
  for (const NoticeCase& example : cases) {
    SCOPED_TRACE(example.what);
    // A new pane for each row, so the rows without effect can count on the starting values:
    // healthy, not read-only, no key tables, no background colour.
    pane = makePane();
    const std::shared_ptr<SurfaceViewModel> untouched = makePane();
    post(example.name, example.userInfo);
    // Nothing happens during the post; the other pane never hears of it.
    NotificationCenter::shared().post(example.name, untouched.get(), {});
    queue.runUntilIdle();
    example.expect(*pane);
  }
}

TEST_F(SurfaceNotices, QueuedNoticesWaitForALaterTurnAndFindNoPaneOnceItWent) {
  post(Notifications::didUpdateRendererHealth, {{std::string(UserInfoKeys::health), std::int32_t(1)}});
  // The post has returned and the value is still the old one: the work is waiting on the queue.
  EXPECT_TRUE(pane->healthy.get());
  queue.runUntilIdle();
  EXPECT_FALSE(pane->healthy.get());

  post(Notifications::didUpdateRendererHealth, {{std::string(UserInfoKeys::health), std::int32_t(0)}});
  // The queued work holds the pane weakly. There is nothing left to compare; the test asks that
  // the turn passes without touching a pane that is gone.
  pane.reset();
  queue.runUntilIdle();
}

// The queue is never run between the posts and the checks, so a bell that waited for a later turn
// would fail here.
TEST_F(SurfaceNotices, TheBellRingsDuringThePostOnlyInItsOwnPane) {
  const std::shared_ptr<SurfaceViewModel> other = makePane();
  NotificationCenter::shared().post(Notifications::bellDidRing, other.get(), {});
  EXPECT_FALSE(pane->bell.get());
  post(Notifications::bellDidRing);
  EXPECT_TRUE(pane->bell.get());
}

TEST_F(SurfaceNotices, KeyTablesStackAndAKeySequenceEnds) {
  using Kind = Action::KeyTable::Kind;
  // Posts one change, lets it take effect and gives back the tables then active, oldest first.
  const auto table = [this](Kind kind, std::string name = "") {
    post(Notifications::didChangeKeyTable, {{std::string(UserInfoKeys::keyTableAction), Action::KeyTable{kind, name}}});
    queue.runUntilIdle();
    return pane->keyTables.get();
  };
  EXPECT_THAT(table(Kind::activate, "resize"), ElementsAre("resize"));
  EXPECT_THAT(table(Kind::activate, "move"), ElementsAre("resize", "move"));
  EXPECT_THAT(table(Kind::deactivate), ElementsAre("resize"));
  // Two tables again, so that the next step shows the whole stack going and not just its top.
  table(Kind::activate, "move");
  EXPECT_THAT(table(Kind::deactivateAll), IsEmpty());

  // Both keys are posted before the queue runs, so their order in the sequence shows that queued
  // work keeps the order of the posts.
  for (const char* key : {"a", "b"}) {
    post(Notifications::didContinueKeySequence, {{std::string(UserInfoKeys::keySequenceKey), std::optional(shortcut(key))}});
  }
  queue.runUntilIdle();
  EXPECT_THAT(pane->keySequenceState.keySequence.get(), ElementsAre(shortcut("a"), shortcut("b")));
  int published = 0;
  const Connection counting = pane->keySequenceState.keySequence.changed.connect([&](const auto&) { ++published; });
  // Both ends are queued together: the first empties the sequence and publishes, the second finds
  // it empty.
  for (int end = 0; end < 2; ++end) post(Notifications::didEndKeySequence);
  queue.runUntilIdle();
  EXPECT_THAT(pane->keySequenceState.keySequence.get(), IsEmpty());
  EXPECT_EQ(published, 1) << "ending an empty sequence publishes nothing";
}

struct ProgressCase {
  const char* what;
  // Given 10 s after the first report.
  std::optional<Action::ProgressReport> second;
  // From the first report.
  std::chrono::milliseconds gone;
};

// The rows differ in the second report: none, a new one, an equal one, a removing one. Each given
// report restarts the 15 s, so with one at 10 s the end comes at 25 s.
TEST_F(SurfaceNotices, AProgressReportGoesFifteenSecondsAfterTheLastOne) {
  using State = Action::ProgressReport::State;
  const Action::ProgressReport first{State::set, 42};
  const std::vector<ProgressCase> cases = {
      {"no second report", std::nullopt, 15s},
      {"another report", Action::ProgressReport{State::set, 60}, 25s},
      {"the same report again", first, 25s},
      {"a removing report is still one", Action::ProgressReport{State::remove, std::nullopt}, 25s},
  };
  for (const ProgressCase& example : cases) {
    SCOPED_TRACE(example.what);
    // The queue's time runs on from row to row, so each row counts from its own start.
    const auto start = queue.now();
    pane->setProgressReport(first);
    if (example.second) {
      queue.advance(10s);
      pane->setProgressReport(example.second);
    }
    // What is left up to one millisecond before the end: 25 s less the 10 s already passed gives
    // 14.999 s, and so does the row with 15 s and no second report.
    queue.advance(example.gone - (queue.now() - start) - 1ms);
    // Without a second report the first must still be standing.
    EXPECT_EQ(pane->progressReport.get(), example.second.value_or(first));
    queue.advance(1ms);
    EXPECT_EQ(pane->progressReport.get(), std::nullopt);
  }
  // Clearing it arms nothing that would clear a later one early.
  pane->setProgressReport(first);
  queue.advance(5s);
  pane->setProgressReport(std::nullopt);
  pane->setProgressReport(first);
  // A timer left over from the first report would be due 10 s into this step; that of the last
  // report is due after 15 s.
  queue.advance(14s);
  EXPECT_EQ(pane->progressReport.get(), first);
}

// A report's expiry may let its last holder drop the pane, as a closing
// tab would; the timer's work ends on a live pane.
TEST_F(SurfaceNotices, APaneDroppedWhenItsReportExpiresGoesOnlyOnceTheTimerIsDone) {
  // Watches without holding, so the fixture's pointer is the one whose reset ends the pane.
  std::weak_ptr<SurfaceViewModel> watched = pane;
  const Connection dropping = pane->progressReport.changed.connect([this](const auto& report) {
    // Runs inside the timer's own work, while the pane is publishing the change. The timer's hold
    // is what keeps the pane whole until that work returns.
    if (!report) pane.reset();
  });
  pane->setProgressReport(Action::ProgressReport{Action::ProgressReport::State::indeterminate, std::nullopt});
  queue.advance(15s);
  // The hold is let go with the timer, so the pane does not linger after it.
  EXPECT_TRUE(watched.expired());
}

TEST_F(SurfaceNotices, ABurstOfTerminalTitlesShowsOnlyTheLast75MsAfterIt) {
  std::vector<std::string> shown;
  const Connection watching = pane->titleState.title.changed.connect([&](const std::string& t) { shown.push_back(t); });
  // Titles come at 0, 10 and 20 ms, and the loop ends at 30 ms. Another 64 ms makes 94, and the
  // last millisecond reaches 95, which is 20 + 75.
  for (const char* title : {"one", "two", "three"}) {
    pane->setTitleFromTerminal(title);
    queue.advance(10ms);
  }
  // The third came at 20 ms.
  queue.advance(64ms);
  EXPECT_THAT(shown, IsEmpty());
  queue.advance(1ms);
  EXPECT_THAT(shown, ElementsAre("three"));
}

TEST_F(SurfaceNotices, AnUntitledPaneGetsThePlaceholderHalfASecondAfterItWasMade) {
  queue.advance(499ms);
  EXPECT_EQ(title(), "");
  queue.advance(1ms);
  EXPECT_EQ(title(), placeholder);

  pane = makePane();
  // A title set before the 500 ms are over cancels the placeholder, which a whole second then
  // confirms.
  pane->setTitle("restored");
  queue.advance(1s);
  EXPECT_EQ(title(), "restored");
}

TEST_F(SurfaceNotices, AUserTitleHoldsAgainstTheTerminalsAndClearingItGivesTheLastOneBack) {
  // Gives the pane a title of the terminal's to hold when the user sets one.
  pane->setTitleFromTerminal("vim");
  queue.advance(75ms);
  promptAnswered(0, "mine");
  ASSERT_EQ(interaction.asked().size(), 1u);
  const ScriptedInteraction::Question& asked = interaction.asked()[0];
  EXPECT_EQ(asked.kind, ScriptedInteraction::Kind::prompt);
  EXPECT_EQ(asked.message, "Change Terminal Title");
  EXPECT_EQ(asked.informative, "Leave blank to restore the default.");
  EXPECT_EQ(asked.initialText, "vim");
  EXPECT_THAT(asked.buttons, ElementsAre("OK", "Cancel"));
  EXPECT_EQ(title(), "mine");

  // Arrives while the user's title is in force, so it replaces the held "vim" and is not shown.
  pane->setTitleFromTerminal("htop");
  queue.advance(1s);
  EXPECT_EQ(title(), "mine");
  // The empty text would restore the terminal's title if the button were not looked at first.
  promptAnswered(1, "");
  EXPECT_EQ(title(), "mine") << "Cancel changes nothing";
  // A second title of the user's still restores the terminal's.
  promptAnswered(0, "ours");
  EXPECT_EQ(title(), "ours");

  // Clearing goes through the same 75 ms as a title from the terminal, so "ours" stands for 74 ms
  // more. What comes back is "htop", not "mine": the second user title did not overwrite the held
  // one.
  promptAnswered(0, "");
  queue.advance(74ms);
  EXPECT_EQ(title(), "ours");
  queue.advance(1ms);
  EXPECT_EQ(title(), "htop");
  // With the user's title gone, the terminal's are shown directly again.
  pane->setTitleFromTerminal("less");
  queue.advance(75ms);
  EXPECT_EQ(title(), "less");
}

TEST_F(SurfaceNotices, ClearingATitleNoTerminalSetGivesThePlaceholderAndAnAnswerForAGonePaneDoesNothing) {
  // Set directly, with no prompt, so nothing is held for the terminal and clearing falls back to
  // the placeholder.
  pane->setTitle("mine");
  promptAnswered(0, "");
  queue.advance(75ms);
  EXPECT_EQ(title(), placeholder);

  interaction.answerPrompt(0, "late");
  pane->promptTitle();
  // The pane goes while its question is still open. The answer then finds no pane, and the new
  // title has nowhere to go.
  pane.reset();
  queue.runUntilIdle();
}

// A needle and whether it has to wait; one that does not wait must be searched before any time
// passes.
struct NeedleCase {
  std::string needle;
  bool delayed;
};

TEST_F(SurfaceNotices, ShortNeedlesWait300MsAndOnlyTheNewestIsSearched) {
  const std::vector<NeedleCase> cases = {
      {"a", true}, {"ab", true}, {"abc", false}, {"éé", true}, {"日本語", false}, {"", false},
  };
  // The starting "-" is short as well and would be searched after 300 ms, but each row's needle
  // replaces it before any time passes.
  auto search = std::make_shared<SearchState>(std::string("-"));
  pane->setSearchState(search);
  for (const NeedleCase& example : cases) {
    SCOPED_TRACE(example.needle);
    // Starts each row from an empty list, so what the check finds came from this row's needle
    // alone.
    actions.clear();
    search->needle.set(example.needle);
    if (example.delayed) {
      queue.advance(299ms);
      EXPECT_THAT(actions, IsEmpty());
      queue.advance(1ms);
    }
    EXPECT_THAT(actions, ElementsAre("search:" + example.needle));
    // Leaves the next row's needle a different one.
    search->needle.set("-");
  }

  actions.clear();
  // "a" is replaced after 100 ms, and its wait goes with it: "ab" is searched at 400 ms from here,
  // not at 300.
  search->needle.set("a");
  queue.advance(100ms);
  search->needle.set("ab");
  queue.advance(299ms);
  EXPECT_THAT(actions, IsEmpty());
  queue.advance(1ms);
  EXPECT_THAT(actions, ElementsAre("search:ab"));
  search->needle.set("abc");
  EXPECT_THAT(actions, ElementsAre("search:ab", "search:abc"));
  // "x" is waiting when the empty needle comes. That cancels it and goes at once, and the second
  // that follows shows that "x" was not sent after all.
  search->needle.set("x");
  search->needle.set("");
  queue.advance(1s);
  EXPECT_THAT(actions, ElementsAre("search:ab", "search:abc", "search:"));
}

// A widget always in a window, counting the focus it was given.
class WindowedPort final : public FocusPort {
 public:
  bool hasWindow() const override { return true; }
  void makeFirstResponder() override { ++focused; }
  void resignFirstResponder() override {}
  // Each request for focus adds one, so a test can tell that it came without pinning how often.
  int focused = 0;
};

TEST_F(SurfaceNotices, ASearchStartsWithItsNeedleAndClosingItEndsItOnceAndFocusesThePane) {
  auto search = std::make_shared<SearchState>();
  pane->setSearchState(search);
  // The empty needle of a new search goes at once, with no time passed.
  EXPECT_THAT(actions, ElementsAre("search:"));
  auto port = std::make_shared<WindowedPort>();
  pane->focusPort = port;

  pane->closeSearch();
  EXPECT_EQ(pane->searchState.get(), nullptr);
  EXPECT_THAT(actions, ElementsAre("search:", "end_search"));
  // The second closing finds no search, so no second "end_search" follows, though it asks for
  // focus again. That is why the focus check below is for at least one.
  pane->closeSearch();
  // Long enough to be searched at once if the pane were still following this search.
  search->needle.set("after");
  queue.advance(1s);
  EXPECT_THAT(actions, ElementsAre("search:", "end_search"));
  EXPECT_GE(port->focused, 1);

  // A new search replacing a running one follows only the new needle.
  auto first = std::make_shared<SearchState>(std::string("abc"));
  auto second = std::make_shared<SearchState>(std::string("def"));
  pane->setSearchState(first);
  // Goes from one search to the next with no "end_search" between them.
  pane->setSearchState(second);
  // Three characters need no wait, so a needle still followed would show in the list straight
  // away.
  first->needle.set("old");
  EXPECT_THAT(actions, ElementsAre("search:", "end_search", "search:abc", "search:def"));
}

TEST_F(SurfaceNotices, HidingTheInspectorFreesItOnceAndPasswordPromptsRequestSecureEntry) {
  int freed = 0;
  const Connection counting = pane->inspectorFreed.connect([&] { ++freed; });
  ASSERT_NE(nimbrel_surface_inspector(pane->surface()), nullptr);
  pane->setInspectorVisible(true);
  // The step from visible to hidden frees the inspector; the same call again finds it hidden
  // already and must leave the count at one.
  pane->setInspectorVisible(false);
  pane->setInspectorVisible(false);
  EXPECT_EQ(freed, 1);
  EXPECT_FALSE(pane->inspectorVisible.get());

  // Takes the focus away first, so the entry made for the password prompt has a known value:
  // false, the pane's focus at that moment.
  pane->focusDidChange(false);
  pane->setPasswordInput(true);
  EXPECT_EQ(SecureInput::shared().scoped.at(pane.get()), false);
  pane->setPasswordInput(false);
  // Ending the prompt takes the entry out altogether and does not just set it to false.
  EXPECT_FALSE(SecureInput::shared().scoped.contains(pane.get()));
}

}  // namespace
}  // namespace vorlix
