/*
 * Checks the chip's timing and count against a queue whose clock the tests move by hand. Pane
 * wires a controller to a recording presenter, finish() posts a notice, and the tests then run or
 * advance the queue and read what Chips recorded. Running the queue until idle leaves its time
 * unchanged, while advance() moves it and runs what falls due, so exact moments can be compared.
 */
#include "terminal/addons/ExitCodeChevronController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/UserInfo.h"
#include "bridge/ActionNames.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/testing/TerminalWindows.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using testing::TerminalWindows;

// Zero is a success and positive codes are failures labelled with their number. Negative codes get
// a question mark as label, while the spoken text still gives the number.
TEST(ExitCodeChevron, EachOutcomeHasItsSignColourAndSpokenCode) {
  using Tone = ExitCodeChevron::Tone;
  const struct {
    int code;
    ExitCodeChevron chevron;
  } cases[] = {
      {0, {"\u203a", "0", "Exit code 0", Tone::success}},
      {1, {"\u00bb", "1", "Exit code 1", Tone::danger}},
      {130, {"\u00bb", "130", "Exit code 130", Tone::danger}},
      {-1, {"</>", "?", "Exit code -1", Tone::accent}},
      {-32768, {"</>", "?", "Exit code -32768", Tone::accent}},
  };
  for (const auto& test : cases) EXPECT_EQ(exitCodeChevron(test.code), test.chevron) << test.code;
}

// The chips a presenter put up, and which of them were dismissed.
struct Chips {
  // One record for each chip the presenter made. Records stay in the list after dismissal, so its
  // size counts chips ever made, and retold counts further outcomes told in the same chip.
  struct Chip {
    const SurfaceViewModel* pane;
    ExitCodeChevron chevron;
    std::chrono::steady_clock::time_point shownAt;
    std::optional<std::chrono::steady_clock::time_point> dismissedAt;
    // Outcomes told in place after the first.
    int retold = 0;
  };

  // Finds its record by index and not by reference, because a later push_back may move the
  // vector's elements.
  class Held final : public ShownExitCodeChip {
   public:
    Held(Chips& chips, std::size_t index) : chips_(chips), index_(index) {}
    bool show(const ExitCodeChevron& chevron) override {
      Chip& chip = chips_.shown[index_];
      // Refusing after dismissal tells the controller that this chip can't be reused and a new one
      // is needed.
      if (chip.dismissedAt) return false;
      chip.chevron = chevron;
      ++chip.retold;
      return true;
    }
    void dismiss() override {
      Chip& chip = chips_.shown[index_];
      // Only the first dismissal sets the time, so a repeated call can't hide when the chip really
      // went.
      if (!chip.dismissedAt) chip.dismissedAt = chips_.queue.now();
    }

   private:
    Chips& chips_;
    std::size_t index_;
  };

  ExitCodeChipPresenter presenter() {
    // Captures this, so the Chips object must stay at its address for as long as a controller
    // holds the presenter.
    return [this](const SurfaceViewModel& pane,
                  const ExitCodeChevron& chevron) -> std::unique_ptr<ShownExitCodeChip> {
      shown.push_back({&pane, chevron, queue.now(), std::nullopt});
      return std::make_unique<Held>(*this, shown.size() - 1);
    };
  }

  // The chips not dismissed.
  std::vector<std::string> showing() const {
    std::vector<std::string> labels;
    for (const Chip& chip : shown) {
      if (!chip.dismissedAt) labels.push_back(chip.chevron.label);
    }
    return labels;
  }

  MainQueue& queue;
  std::vector<Chip> shown;
};

// The order of the members matters: each one is built from those above it, and the controller,
// declared last, is destroyed first, while the queue, the center and the chips it refers to still
// exist.
struct Pane {
  TerminalWindows windows;
  NotificationCenter center;
  std::shared_ptr<SurfaceViewModel> surface = windows.pane();
  Chips chips{windows.queue, {}};
  std::shared_ptr<ExitCodeChevronController> controller =
      std::make_shared<ExitCodeChevronController>(surface, chips.presenter(), center, windows.queue);

  void finish(const UserInfo& info, const SurfaceViewModel* sender = nullptr) {
    // The pane itself is the sender unless a test names another, since the controller observes
    // only its own surface.
    center.post(Notifications::commandFinished, sender != nullptr ? sender : surface.get(), info);
  }
  void finish(int exitCode) { finish(UserInfo{{std::string(UserInfoKeys::exitCode), exitCode}}); }
};

TEST(ExitCodeChevronController, AFinishedCommandShowsItsChipOneTurnLaterForFourSeconds) {
  Pane pane;
  const auto start = pane.windows.queue.now();
  pane.finish(2);
  EXPECT_TRUE(pane.chips.shown.empty()) << "shown on the queue's next turn";
  pane.windows.queue.runUntilIdle();
  ASSERT_EQ(pane.chips.shown.size(), 1u);
  EXPECT_EQ(pane.chips.shown[0].pane, pane.surface.get());
  EXPECT_EQ(pane.chips.shown[0].chevron, exitCodeChevron(2));
  EXPECT_TRUE(pane.controller->showsChip());

  pane.windows.queue.advance(4s);
  // Counted from the report itself, as the turn that showed the chip took no time on this clock.
  EXPECT_EQ(pane.chips.shown[0].dismissedAt, start + 4s);
  EXPECT_FALSE(pane.controller->showsChip());
}

TEST(ExitCodeChevronController, ASecondCommandTellsItsCodeInTheSameChipAndRestartsTheFourSeconds) {
  Pane pane;
  pane.finish(0);
  // Also runs the queued turn, so the first chip is up at 0 s and would fade at 4 s.
  pane.windows.queue.advance(1500ms);
  pane.finish(130);
  pane.windows.queue.runUntilIdle();
  ASSERT_EQ(pane.chips.shown.size(), 1u) << "one chip for the pane";
  EXPECT_EQ(pane.chips.shown[0].retold, 1);
  EXPECT_EQ(pane.chips.showing(), std::vector<std::string>{"130"});

  // The second report came at 1.5 s, so the chip is due to fade at 5.5 s. This step reaches 5.499
  // s, well past the first deadline, and the next millisecond ends it.
  pane.windows.queue.advance(3999ms);
  EXPECT_EQ(pane.chips.showing(), std::vector<std::string>{"130"}) << "four seconds from the second";
  pane.windows.queue.advance(1ms);
  EXPECT_TRUE(pane.chips.showing().empty());

  pane.finish(1);
  pane.windows.queue.runUntilIdle();
  ASSERT_EQ(pane.chips.shown.size(), 2u) << "a new chip once the last faded";
  EXPECT_EQ(pane.chips.showing(), std::vector<std::string>{"1"});
}

TEST(ExitCodeChevronController, ABurstOfReportsShowsOnlyTheLastOnce) {
  Pane pane;
  const auto start = pane.windows.queue.now();
  // All reports are posted before the queue runs, so 20,001 of them leave one queued turn and only
  // the final 7 is read.
  for (int report = 0; report < 20'000; ++report) pane.finish(report % 2 == 0 ? 1 : 0);
  pane.finish(7);
  pane.windows.queue.runUntilIdle();
  ASSERT_EQ(pane.chips.shown.size(), 1u);
  EXPECT_EQ(pane.chips.shown[0].retold, 0) << "the reports of one turn are told once";
  EXPECT_EQ(pane.chips.showing(), std::vector<std::string>{"7"});

  // Reports on turns of their own tell theirs in the one chip.
  for (int report = 0; report < 1'000; ++report) {
    // Each report now gets its own turn, but the clock stands still, so the chip never expires and
    // is retold 1,000 times, ending at 999.
    pane.finish(report);
    pane.windows.queue.runUntilIdle();
  }
  ASSERT_EQ(pane.chips.shown.size(), 1u);
  EXPECT_EQ(pane.chips.shown[0].retold, 1'000);
  EXPECT_EQ(pane.chips.showing(), std::vector<std::string>{"999"});
  pane.windows.queue.advance(4s);
  // No time passed in either loop, so the restarted timer still ends four seconds after the start.
  EXPECT_EQ(pane.chips.shown[0].dismissedAt, start + 4s);
}

// The first three notices come from the right pane but hold no integer under the exit-code key:
// nothing, another key, and a string. The fourth has a proper code but another pane as sender.
TEST(ExitCodeChevronController, NoticesWithoutAnIntegerCodeOrOfAnotherPaneShowNothing) {
  Pane pane;
  const std::shared_ptr<SurfaceViewModel> other = pane.windows.pane();
  const std::string key(UserInfoKeys::exitCode);
  pane.finish(UserInfo{});
  pane.finish(UserInfo{{std::string(UserInfoKeys::durationNs), std::uint64_t{5}}});
  pane.finish(UserInfo{{key, std::string("1")}});
  pane.finish(UserInfo{{key, 1}}, other.get());
  pane.windows.queue.advance(10ms);
  EXPECT_TRUE(pane.chips.shown.empty());
}

TEST(ExitCodeChevronController, AfterTeardownNoChipShowsAndNoFadeOutRuns) {
  struct Case {
    const char* name;
    // When the controller is torn down: after the chip showed, or between
    // the notice and the turn that shows it.
    bool chipShown;
  };
  for (const Case test : {Case{"with a chip", true}, Case{"before the chip", false}}) {
    SCOPED_TRACE(test.name);
    Pane pane;
    const auto start = pane.windows.queue.now();
    pane.finish(1);
    // Puts the chip up and leaves three of its four seconds to run. Without this step the code is
    // still pending when teardown comes.
    if (test.chipShown) pane.windows.queue.advance(1s);
    pane.controller->teardown();
    // A report after teardown must find no observer. The ten seconds that follow would expose a
    // queued turn or a timer left running.
    pane.finish(3);
    pane.windows.queue.advance(10s);
    ASSERT_EQ(pane.chips.shown.size(), test.chipShown ? 1u : 0u);
    if (test.chipShown) {
      EXPECT_EQ(pane.chips.shown[0].dismissedAt, start + 1s) << "at teardown, not later";
    }
    EXPECT_FALSE(pane.controller->showsChip());
  }
}

TEST(ExitCodeChevronController, AControllerDroppedBeforeItsTurnShowsNothing) {
  Pane pane;
  pane.finish(1);
  // Drops the only strong reference while the turn is queued. The turn holds the controller
  // weakly, so its lock fails and it returns.
  pane.controller.reset();
  pane.windows.queue.runUntilIdle();
  EXPECT_TRUE(pane.chips.shown.empty());
}

}  // namespace
}  // namespace vorlix
