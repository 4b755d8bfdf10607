/*
 * Runs the size label's model on a manual queue, so its timers move only when a test advances the
 * time. Most tests start from a label past its ready delay, change the size in steps and read
 * `shown` after each. They cover the wait after the last change, the silent periods after
 * appearing and after gaining focus, and the limit on the duration.
 */
#include "bridge/ResizeLabelModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

using testing::ManualMainQueue;
using namespace std::chrono_literals;
using Overlay = ConfigTypes::ResizeOverlay;

// A label that appeared with the pane at 640 × 480 and has been ready since.
struct ReadyLabel {
  explicit ReadyLabel(Overlay overlay, std::chrono::milliseconds duration = 1000ms) {
    label.setOverlay(overlay);
    label.setDuration(duration);
    label.setGeometrySize({640, 480});
    // Passes the ready delay of 500 ms. The size was set before that, so it already counts as
    // seen.
    queue.advance(600ms);
  }
  // Widens the pane by one point every 50 ms for `length`, noting whether
  // the label showed after each step.
  std::vector<bool> resize(std::chrono::milliseconds length) {
    std::vector<bool> seen;
    for (auto passed = 0ms; passed < length; passed += 50ms) {
      // One is added so that the first step already differs from the starting width, 641 after
      // 640.
      label.setGeometrySize({640 + double(seen.size() + 1), 480});
      seen.push_back(label.shown.get());
      queue.advance(50ms);
    }
    return seen;
  }

  ManualMainQueue queue;
  // Declared after the queue and so destroyed before it, since the model cancels its timers there.
  ResizeLabelModel label{queue};
};

TEST(ResizeLabelModel, ContinuousResizeShowsThroughoutAndHidesTheDurationAfter) {
  for (const Overlay overlay : {Overlay::always, Overlay::after_first}) {
    ReadyLabel pane(overlay);
    EXPECT_FALSE(pane.label.shown.get()) << "nothing changed yet";
    const std::vector<bool> seen = pane.resize(2000ms);
    EXPECT_EQ(seen, std::vector<bool>(seen.size(), true));
    // The last change was 50 ms ago.
    pane.queue.advance(940ms);
    // 50 + 940 = 990 ms since the last change, just short of the duration of 1000; the next 20 ms
    // pass it.
    EXPECT_TRUE(pane.label.shown.get());
    pane.queue.advance(20ms);
    EXPECT_FALSE(pane.label.shown.get());
  }
}

TEST(ResizeLabelModel, NeverShowsNothing) {
  ReadyLabel pane(Overlay::never);
  const std::vector<bool> seen = pane.resize(1000ms);
  EXPECT_EQ(seen, std::vector<bool>(seen.size(), false));
}

TEST(ResizeLabelModel, SizesBeforeReadyAreSeenSilently) {
  for (const Overlay overlay : {Overlay::always, Overlay::after_first}) {
    ManualMainQueue queue;
    ResizeLabelModel label(queue);
    label.setOverlay(overlay);
    std::vector<bool> seen;
    // The last of the nine sizes is set at 400 ms and the loop ends at 450, before the label is
    // ready at 500.
    for (int step = 0; step < 9; ++step) {
      label.setGeometrySize({600 + double(step), 400});
      seen.push_back(label.shown.get());
      queue.advance(50ms);
    }
    EXPECT_EQ(seen, std::vector<bool>(9, false));
    queue.advance(1s);
    EXPECT_FALSE(label.shown.get()) << "becoming ready shows no size already seen";
  }
}

TEST(ResizeLabelModel, ChangeJustAfterGainingFocusShowsNothingAndCountsAsSeen) {
  ReadyLabel pane(Overlay::always);
  pane.label.setFocusInstant(pane.queue.now());
  pane.queue.advance(300ms);
  pane.label.setGeometrySize({700, 480});
  EXPECT_FALSE(pane.label.shown.get());
  // Runs the record posted during the grace, which makes 700 × 480 the seen size.
  pane.queue.runUntilIdle();
  // Past the grace, well within the duration, the label looks again.
  pane.queue.advance(300ms);
  // Sets the same value again merely to have the label evaluated. It is 600 ms since the focus but
  // only 300 of the 1000 since the change, so the wait cannot have recorded the size.
  pane.label.setOverlay(Overlay::always);
  EXPECT_FALSE(pane.label.shown.get()) << "the size changed in the grace counts as seen";
  pane.label.setGeometrySize({720, 480});
  EXPECT_TRUE(pane.label.shown.get()) << "a later change shows again";
}

// The core's largest duration is about 18 × 10^12 ms, whose nanoseconds
// no timer's count holds.
TEST(ResizeLabelModel, ADurationTooLongForATimerIsHeldToTheLongest) {
  for (const std::chrono::milliseconds duration : {std::chrono::milliseconds(18'446'744'073'709),
                                                   std::chrono::milliseconds::max()}) {
    ReadyLabel pane(Overlay::always, duration);
    pane.resize(50ms);
    EXPECT_TRUE(pane.label.shown.get());
    // With the 50 ms of the resize this stops 50 ms short of the longest wait of 2,147,483,647 ms;
    // the next 100 pass it.
    pane.queue.advance(ResizeLabelModel::longestDuration - 100ms);
    EXPECT_TRUE(pane.label.shown.get()) << "no wrap-around to an early end";
    pane.queue.advance(100ms);
    EXPECT_FALSE(pane.label.shown.get());
  }
}

TEST(ResizeLabelModel, TextIsColumnsCrossRows) {
  EXPECT_EQ(ResizeLabelModel::text(80, 24), "80 \u2A2F 24");
  // The largest column count the type holds, with the cross written directly instead of as an
  // escape.
  EXPECT_EQ(ResizeLabelModel::text(65535, 1), "65535 ⨯ 1");
}

}  // namespace
}  // namespace vorlix
