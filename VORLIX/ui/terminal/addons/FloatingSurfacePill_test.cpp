/*
 * Checks the pill's fades, its removal and its geometry on a bare host window, with a pill of
 * fixed content so that sizes can be worked out by hand. Where timing is not the point, reduced
 * motion makes the fades end at once; the other tests let real fades run and wait past their end.
 * An event filter on the host counts the pills that leave it, which shows a double removal that a
 * null pointer alone would hide.
 */
#include "ui/terminal/addons/FloatingSurfacePill.h"

#include <gtest/gtest.h>

#include <QtCore/QChildEvent>
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <chrono>

#include "ui/terminal/testing/SharedMotion.h"

namespace vorlix::ui {
namespace {

using namespace std::chrono_literals;
using testing::ReducedMotion;

constexpr int wait_ms = 5000;

// The fixed 60 × 20 label and four different insets make a pill of 84 × 32, and an inset on the
// wrong side would show.
class TestPill final : public FloatingSurfacePill {
 public:
  explicit TestPill(bool startHidden = true) : FloatingSurfacePill(startHidden, 8) {
    content = new QLabel(QStringLiteral("pill"));
    content->setFixedSize(60, 20);
    embed(content, 10, 14, 5, 7);
  }
  Readout readout() const override { return {{"kind", "test"}}; }

  QLabel* content;
};

// Counts the pills taken off a host.
class Removals final : public QObject {
 public:
  explicit Removals(QWidget& host) { host.installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // The cast works because a pill is detached while still whole. One detached by its own
    // destructor would no longer be seen as a pill and would not be counted.
    if (event->type() == QEvent::ChildRemoved &&
        dynamic_cast<FloatingSurfacePill*>(static_cast<QChildEvent*>(event)->child()) != nullptr) {
      ++count;
    }
    // Only looks on: the event goes on to the host.
    return false;
  }
};

struct Host {
  Host() {
    window.resize(400, 300);
    view = new QWidget(&window);
    view->setGeometry(window.rect());
    window.show();
  }
  QWidget window;
  QWidget* view;
};

TEST(FloatingSurfacePill, AHiddenPillStaysInvisibleUntilShown) {
  for (const bool reduce : {true, false}) {
    SCOPED_TRACE(reduce ? "reduced motion" : "full motion");
    const ReducedMotion motion(reduce);
    Host host;
    auto* const pill = new TestPill;
    pill->placeAtCorner(host.window);
    // Visible to Qt though fully transparent: placing shows the widget, while its opacity waits
    // for `show` with a duration.
    EXPECT_TRUE(pill->isVisible());
    QTest::qWait(50);
    EXPECT_EQ(pill->opacity(), 0);
    pill->show(100ms);
    if (reduce) {
      EXPECT_EQ(pill->opacity(), 1) << "at once";
    }
    // With full motion the opacity gets to 1 only as the event loop runs the animation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pill->opacity() == 1; }, wait_ms));
  }
  EXPECT_EQ(TestPill(false).opacity(), 1);
}

TEST(FloatingSurfacePill, WithReducedMotionDismissIsAtOnceAndStillRemovesThePill) {
  const ReducedMotion motion;
  Host host;
  const Removals removals(host.window);
  QPointer<TestPill> pill = new TestPill;
  pill->placeAtCorner(host.window);
  pill->show(180ms);
  ASSERT_EQ(pillsOver(*host.view).size(), 1u);

  pill->dismiss(200ms);
  EXPECT_EQ(pill->opacity(), 0);
  EXPECT_EQ(pill->parentWidget(), nullptr);
  EXPECT_TRUE(pillsOver(*host.view).empty());
  // The pointer is still valid here, as deletion waits for the event loop, which hasn't run since
  // the first dismissal.
  pill->dismiss(200ms);
  EXPECT_EQ(removals.count, 1) << "a pill off its host is left alone";
  EXPECT_TRUE(QTest::qWaitFor([&] { return pill.isNull(); }, wait_ms));
}

TEST(FloatingSurfacePill, ASecondDismissFadesOnAndRemovesThePillOnce) {
  Host host;
  const Removals removals(host.window);
  QPointer<TestPill> pill = new TestPill(false);
  pill->placeAtCorner(host.window);
  pill->dismiss(300ms);
  // A third of the way through the fade the opacity is about 0.67. The checks accept anything
  // between 0 and 1, so a slow machine has some room.
  QTest::qWait(100);
  const double midway = pill->opacity();
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 1);
  pill->dismiss(300ms);
  EXPECT_EQ(pill->parentWidget(), &host.window) << "still fading";
  EXPECT_TRUE(QTest::qWaitFor([&] { return pill.isNull(); }, wait_ms));
  // Longer than a whole fade, so a second removal left over from the first dismissal would have
  // been counted by now.
  QTest::qWait(400);
  EXPECT_EQ(removals.count, 1);
}

TEST(FloatingSurfacePill, ShowingAgainWhileFadingOutKeepsThePill) {
  Host host;
  QPointer<TestPill> pill = new TestPill(false);
  pill->placeAtCorner(host.window);
  pill->dismiss(300ms);
  QTest::qWait(50);
  pill->show(50ms);
  // Outlasts both the 50 ms fade-in and the 300 ms fade-out it replaced, which would have removed
  // the pill in this time.
  QTest::qWait(500);
  ASSERT_FALSE(pill.isNull());
  EXPECT_EQ(pill->parentWidget(), &host.window);
  EXPECT_EQ(pill->opacity(), 1);
}

TEST(FloatingSurfacePill, ItSitsInItsPlaceAboveTheOtherChildrenAndFollowsTheHost) {
  Host host;
  auto* const corner = new TestPill(false);
  corner->placeAtCorner(host.window);
  auto* const top = new TestPill(false);
  top->placeBelowTop(host.window, 22);
  const QSize size = corner->size();
  EXPECT_EQ(size, QSize(10 + 60 + 14, 5 + 20 + 7)) << "the content within its insets";
  EXPECT_EQ(corner->content->geometry(), QRect(10, 5, 60, 20));

  // For 250 × 180 the corner pill is due at (250 - 12 - 84, 180 - 12 - 32) = (154, 136) and the
  // centred one at ((250 - 84) / 2, 22) = (83, 22). No event loop turn comes between resize and
  // check: a visible widget gets its resize event inside the call.
  for (const QSize hostSize : {QSize(400, 300), QSize(250, 180), QSize(700, 500)}) {
    host.window.resize(hostSize);
    EXPECT_EQ(corner->geometry(),
              QRect(QPoint(hostSize.width() - 12 - size.width(), hostSize.height() - 12 - size.height()), size));
    EXPECT_EQ(top->geometry(), QRect(QPoint((hostSize.width() - size.width()) / 2, 22), size));
  }
  host.window.setLayoutDirection(Qt::RightToLeft);
  EXPECT_EQ(corner->geometry().left(), 12) << "trailing is left to right-to-left readers";

  // Qt puts a new child on top, so this one would cover the pills if they were not raised again in
  // their old order.
  auto* const later = new QWidget(&host.window);
  later->show();
  const QObjectList& children = host.window.children();
  EXPECT_EQ(children.back(), top) << "the last pill placed on top";
  EXPECT_GT(children.indexOf(corner), children.indexOf(later));
  EXPECT_GT(children.indexOf(corner), children.indexOf(host.view));
  EXPECT_EQ(pillsOver(*host.view), (std::vector<const FloatingSurfacePill*>{corner, top}));
}

// With no parent to float over, the view takes the pills as its own children, and placing and
// looking them up must agree on that.
TEST(FloatingSurfacePill, AViewWithoutParentHostsItsOwnPills) {
  QWidget view;
  view.resize(200, 100);
  EXPECT_EQ(&pillHost(view), &view);
  auto* const pill = new TestPill(false);
  pill->placeAtCorner(pillHost(view));
  EXPECT_EQ(pillsOver(view), (std::vector<const FloatingSurfacePill*>{pill}));
}

}  // namespace
}  // namespace vorlix::ui
