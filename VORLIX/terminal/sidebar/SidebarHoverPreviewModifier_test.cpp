/*
 * Tests the timing of a row's hover on a queue whose clock moves by hand, with rows that share one
 * real bubble. Each test reports hover changes, advances the queue, and checks how many shows
 * happened, who owns the bubble and whether the anchor is still mounted.
 */
#include "terminal/sidebar/SidebarHoverPreviewModifier.h"

#include <gtest/gtest.h>

#include <chrono>

#include "base/testing/ManualMainQueue.h"
#include "terminal/sidebar/SidebarHoverBubble.h"

namespace vorlix {
namespace {

using std::chrono::milliseconds;

// Rows sharing one bubble, as the application's rows do.
struct Rows {
  // Declared here and passed to each row, so Rows must outlive the rows built from it.
  testing::ManualMainQueue queue;
  SidebarHoverBubble bubble;
  int shows = 0;

  SidebarHoverPreviewModifier::Hooks hooks() {
    // The count rises with each show request, so it also tells a show that was hidden again from
    // none at all.
    return {[this](const UUID& token) {
              ++shows;
              bubble.show(token, {{0, 0}, {10, 10}});
            },
            [this](const UUID& token) { bubble.hide(token); }};
  }
};

TEST(SidebarHoverPreviewModifier, AFastPassShowsNothing) {
  Rows rows;
  SidebarHoverPreviewModifier row(milliseconds(350), rows.hooks(), rows.queue);
  row.hoverChanged(true);
  rows.queue.advance(milliseconds(300));
  // The pointer leaves 50 ms before the delay ends, and the long advance proves that the show was
  // cancelled and not merely late.
  row.hoverChanged(false);
  rows.queue.advance(milliseconds(1000));
  EXPECT_EQ(rows.shows, 0);
  EXPECT_FALSE(rows.bubble.isShown());
}

TEST(SidebarHoverPreviewModifier, MovingFromAToBHidesAAndALateHideFromAChangesNothing) {
  Rows rows;
  SidebarHoverPreviewModifier a(milliseconds(350), rows.hooks(), rows.queue);
  SidebarHoverPreviewModifier b(milliseconds(600), rows.hooks(), rows.queue);
  a.hoverChanged(true);
  rows.queue.advance(milliseconds(350));
  EXPECT_EQ(rows.bubble.owner(), a.token());
  a.hoverChanged(false);
  EXPECT_FALSE(rows.bubble.isShown());
  b.hoverChanged(true);
  rows.queue.advance(milliseconds(599));
  EXPECT_FALSE(rows.bubble.isShown());
  rows.queue.advance(milliseconds(1));
  EXPECT_EQ(rows.bubble.owner(), b.token());
  // This hide carries a's token while b owns the bubble, so the bubble refuses it.
  a.hoverChanged(false);
  EXPECT_EQ(rows.bubble.owner(), b.token());
}

TEST(SidebarHoverPreviewModifier, TheAnchorStaysForAWhileAfterThePointerLeft) {
  Rows rows;
  SidebarHoverPreviewModifier row(milliseconds(350), rows.hooks(), rows.queue);
  row.hoverChanged(true);
  row.hoverChanged(false);
  rows.queue.advance(milliseconds(300));
  EXPECT_TRUE(row.anchorMounted());
  // Back within 0.4 s: the first leave's wait finds a newer hover.
  row.hoverChanged(true);
  // Now 500 ms after the first leave, past its 400 ms wait.
  rows.queue.advance(milliseconds(200));
  EXPECT_TRUE(row.anchorMounted());
  row.hoverChanged(false);
  rows.queue.advance(milliseconds(399));
  EXPECT_TRUE(row.anchorMounted());
  rows.queue.advance(milliseconds(1));
  EXPECT_FALSE(row.anchorMounted());
  // Two enters and two leaves count four changes.
  EXPECT_EQ(row.hoverGeneration(), 4u);
}

TEST(SidebarHoverPreviewModifier, ARowThatDisappearsTakesItsBubbleAndItsWaitingShowWithIt) {
  Rows rows;
  SidebarHoverPreviewModifier row(milliseconds(350), rows.hooks(), rows.queue);
  row.hoverChanged(true);
  rows.queue.advance(milliseconds(350));
  ASSERT_TRUE(rows.bubble.isShown());
  row.rowDisappeared();
  EXPECT_FALSE(rows.bubble.isShown());
  EXPECT_FALSE(row.anchorMounted());
  // Disappearing is no hover change, so the flag stays as the pointer last set it.
  EXPECT_TRUE(row.hovering());

  // Gone before its delay: nothing shows later either, though still hovered.
  row.hoverChanged(true);
  row.rowDisappeared();
  rows.queue.advance(milliseconds(1000));
  // The one show is from before the first disappearance.
  EXPECT_EQ(rows.shows, 1);
}

}  // namespace
}  // namespace vorlix
