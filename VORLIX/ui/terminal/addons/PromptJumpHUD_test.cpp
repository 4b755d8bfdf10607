/*
 * Checks the pill's look, its replacement by a newer jump and its choice of host. Two clocks are
 * at work: the dismiss timer follows the manual queue and moves only by `advance`, while the fades
 * and the freeing of pills need real time and are waited for with qWaitFor.
 */
#include "ui/terminal/addons/PromptJumpHUD.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <tuple>

#include "base/testing/ManualMainQueue.h"
#include "ui/terminal/testing/SharedMotion.h"

namespace vorlix::ui {
namespace {

using namespace std::chrono_literals;
using Direction = PromptJumpHUD::Direction;
using testing::ReducedMotion;

// An upper limit, not a delay: qWaitFor returns as soon as its condition holds.
constexpr int wait_ms = 5000;

// A pane's view in its host. The view has no core surface: the indicator
// shows whatever the jump did.
struct Pane {
  Pane() {
    host.resize(600, 400);
    view = new QWidget(&host);
    view->setGeometry(host.rect());
    host.show();
  }

  // Looks at direct children only, so a pill taken off the host no longer counts, even before it
  // is freed.
  std::vector<PromptJumpHUD*> huds() const {
    std::vector<PromptJumpHUD*> found;
    for (QObject* const child : host.children()) {
      if (auto* const hud = dynamic_cast<PromptJumpHUD*>(child)) found.push_back(hud);
    }
    return found;
  }
  // Null both for no pill and for several, so a non-null result proves there is exactly one.
  PromptJumpHUD* only() const {
    const std::vector<PromptJumpHUD*> found = huds();
    return found.size() == 1 ? found[0] : nullptr;
  }

  // Declared first, so it is there before the widgets and outlives them.
  vorlix::testing::ManualMainQueue queue;
  QWidget host;
  QWidget* view;
};

TEST(PromptJumpHUD, SaysWhichWayInALabelBesideA14PointArrowCentredBelowThePanesTop) {
  Pane pane;
  // The second round finds the first round's pill still up, so `only` also checks that it was
  // replaced.
  for (const auto& [direction, text, name] : {std::tuple{Direction::previous, "Previous prompt", "previous"},
                                              std::tuple{Direction::next, "Next prompt", "next"}}) {
    PromptJumpHUD::present(direction, *pane.view);
    PromptJumpHUD* const hud = pane.only();
    ASSERT_NE(hud, nullptr);
    const QList<QLabel*> labels = hud->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->size(), QSize(14, 14));
    EXPECT_FALSE(labels[0]->pixmap().isNull());
    EXPECT_EQ(labels[1]->text(), QString::fromUtf8(text));
    EXPECT_EQ(labels[1]->font().pixelSize(), 12);
    EXPECT_EQ(hud->cornerRadius(), 9);
    EXPECT_EQ(hud->y(), 22);
    // An odd width cannot be centred exactly: at width 151, x is 224 and 448 + 151 = 599, one off
    // 600.
    EXPECT_LE(std::abs(2 * hud->x() + hud->width() - 600), 1) << "centred";
    EXPECT_EQ(hud->readout(), (FloatingSurfacePill::Readout{{"kind", "promptJump"}, {"direction", name}}));
  }
}

TEST(PromptJumpHUD, ANewerJumpTakesTheOlderIndicatorAwayAndItsTimerWithIt) {
  for (const bool reduce : {true, false}) {
    SCOPED_TRACE(reduce ? "reduced motion" : "full motion");
    const ReducedMotion motion(reduce);
    Pane pane;
    PromptJumpHUD::present(Direction::previous, *pane.view);
    // A QPointer becomes null when the pill is freed, which the last check of the round waits for.
    const QPointer<PromptJumpHUD> first = pane.only();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->dismissTimerPending());
    if (reduce) {
      EXPECT_EQ(first->opacity(), 1) << "shown at once";
    }

    // The first timer is now due 600 ms after the second jump, which is why the queue later
    // advances by 600 ms: it would fire then had it not been cancelled. The next 299 and 1 ms
    // bring the second pill to 899 and then 900 ms.
    pane.queue.advance(300ms);
    PromptJumpHUD::present(Direction::next, *pane.view);
    EXPECT_EQ(first->parentWidget(), nullptr) << "removed at once, without a fade";
    EXPECT_FALSE(first->dismissTimerPending());
    const QPointer<PromptJumpHUD> second = pane.only();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->direction(), Direction::next);

    // The fades run in real time.
    if (!reduce) {
      // Waits for full opacity first; otherwise the dismissal could start in mid fade, where the
      // opacity may still be 0 and the later check would fail.
      ASSERT_TRUE(QTest::qWaitFor([&] { return second->opacity() == 1; }, wait_ms));
    }
    pane.queue.advance(600ms);
    EXPECT_FALSE(second->dismissing()) << "the first's timer did not fire";
    pane.queue.advance(299ms);
    EXPECT_FALSE(second->dismissing());
    ASSERT_EQ(pane.only(), second.data());
    pane.queue.advance(1ms);
    EXPECT_TRUE(second->dismissing()) << "0.9 s after the second jump";
    if (reduce) {
      EXPECT_EQ(second->parentWidget(), nullptr) << "hidden at once";
    } else {
      EXPECT_GT(second->opacity(), 0);
      EXPECT_TRUE(QTest::qWaitFor([&] { return pane.huds().empty(); }, wait_ms));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull() && second.isNull(); }, wait_ms));
  }
}

// The second call must also find the first pill on the view itself, or two would be counted.
TEST(PromptJumpHUD, AViewWithoutParentHostsItsIndicatorItself) {
  vorlix::testing::ManualMainQueue queue;
  QWidget view;
  view.resize(300, 200);
  PromptJumpHUD::present(Direction::previous, view);
  PromptJumpHUD::present(Direction::previous, view);
  EXPECT_EQ(std::ranges::count_if(view.children(), [](QObject* child) { return dynamic_cast<PromptJumpHUD*>(child); }),
            1);
}

}  // namespace
}  // namespace vorlix::ui
