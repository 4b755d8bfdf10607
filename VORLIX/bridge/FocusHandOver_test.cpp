/*
 * Drives focusSurfaceView against a queue whose clock the test moves by hand, and reads the
 * outcome from RecordingPort widgets. One shared log holds the order of resigning and focusing,
 * and each port notes when it was asked for its window, which gives the times of the tries.
 */
#include "bridge/FocusHandOver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"

namespace vorlix {
namespace {

using testing::ManualMainQueue;
using testing::TemporaryFolder;
using namespace std::chrono_literals;

// A widget that writes down what the hand-over asks of it, in one log
// shared with the other widgets of the test.
class RecordingPort final : public FocusPort {
 public:
  RecordingPort(std::string name, std::vector<std::string>& log, const ManualMainQueue& queue)
      : name_(std::move(name)), log_(log), queue_(queue) {}

  bool inWindow = false;
  // When each question of having a window was asked, from the start.
  mutable std::vector<std::chrono::milliseconds> asked;

  bool hasWindow() const override {
    asked.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(queue_.now() - start_));
    return inWindow;
  }
  void makeFirstResponder() override { log_.push_back(name_ + " focused"); }
  void resignFirstResponder() override { log_.push_back(name_ + " resigned"); }

 private:
  std::string name_;
  std::vector<std::string>& log_;
  const ManualMainQueue& queue_;
  // Declared after queue_, which it reads while the members are initialised; times in asked count
  // from the port's creation.
  std::chrono::steady_clock::time_point start_ = queue_.now();
};

class FocusHandOver : public ::testing::Test {
 protected:
  void TearDown() override {
    // The pane goes first, so that work its release may post still runs while the queue and the
    // app exist.
    pane.reset();
    queue.runUntilIdle();
  }

  ManualMainQueue queue;
  TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> pane = SurfaceViewModel::create(*app);
  std::vector<std::string> log;
  std::shared_ptr<RecordingPort> view = std::make_shared<RecordingPort>("pane", log, queue);
  std::shared_ptr<RecordingPort> previous = std::make_shared<RecordingPort>("previous", log, queue);
};

// Without a delay the tries fall at 0, 50, 50 + 100 = 150, 150 + 200 = 350 and 350 + 400 = 750 ms;
// the next delay, 0.8 s, is past the limit and ends the chain. Starting at 0.05 s only leaves out
// the try at 0.
TEST_F(FocusHandOver, APaneThatNeverGetsAWindowIsTriedWithADoublingDelayThenLeftAlone) {
  const struct {
    std::optional<double> delay;
    std::vector<std::chrono::milliseconds> attempts;
  } cases[] = {
      {std::nullopt, {0ms, 50ms, 150ms, 350ms, 750ms}},
      {0.05, {50ms, 150ms, 350ms, 750ms}},
      {0.5, {}},
  };
  for (const auto& c : cases) {
    // A fresh port starts its clock at the current time, so each case counts from 0.
    view = std::make_shared<RecordingPort>("pane", log, queue);
    pane->focusPort = view;
    focusSurfaceView(pane, previous, c.delay);
    queue.advance(5s);
    EXPECT_EQ(view->asked, c.attempts) << c.delay.value_or(0);
    EXPECT_FALSE(queue.advanceToNextTimer()) << "nothing is left to try";
  }
  // The previous widget keeps the focus, since it resigns only once the pane has a window.
  EXPECT_THAT(log, ::testing::IsEmpty());
}

TEST_F(FocusHandOver, APaneInAWindowIsFocusedOnTheNextTurnAfterThePreviousResigned) {
  view->inWindow = true;
  pane->focusPort = view;
  focusSurfaceView(pane, previous);
  EXPECT_THAT(log, ::testing::IsEmpty());
  queue.runUntilIdle();
  EXPECT_THAT(log, ::testing::ElementsAre("previous resigned", "pane focused"));
}

TEST_F(FocusHandOver, APaneGettingItsWidgetLaterIsFocusedAtTheNextTry) {
  focusSurfaceView(pane);
  queue.runUntilIdle();
  view->inWindow = true;
  pane->focusPort = view;
  queue.advance(50ms);
  EXPECT_THAT(log, ::testing::ElementsAre("pane focused"));
  // The try at 0 ms found no widget to ask, so only the second one is noted.
  EXPECT_EQ(view->asked, (std::vector<std::chrono::milliseconds>{50ms}));
}

TEST_F(FocusHandOver, APaneClosedWhileWaitingForItsWindowIsFreedAtOnceAndTriedNoMore) {
  pane->focusPort = view;
  focusSurfaceView(pane, previous);
  queue.runUntilIdle();
  const std::weak_ptr<SurfaceViewModel> closed = pane;
  // Drops the last owner the test has; the queued retry holds just a weak pointer, which the next
  // check proves.
  pane.reset();
  EXPECT_TRUE(closed.expired()) << "the waiting hand-over still holds the pane";
  queue.advance(5s);
  EXPECT_EQ(view->asked, (std::vector<std::chrono::milliseconds>{0ms}));
  EXPECT_THAT(log, ::testing::IsEmpty());
}

}  // namespace
}  // namespace vorlix
