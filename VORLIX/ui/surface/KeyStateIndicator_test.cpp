/*
 * Checks the capsule that shows active key tables and pending keys: its content, its resting
 * place, the pulsing dots, dragging between edges and the explanation opened by a click. The
 * fixture puts an indicator on a shown pane and sends it made-up mouse events directly. Pointer
 * positions are given on the screen, because the capsule moves under the pointer during a drag and
 * its local coordinates shift with it.
 */
#include "ui/surface/KeyStateIndicator.h"

#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include "ui/kit/testing/Hover.h"

namespace {

using vorlix::KeyboardShortcut;
using vorlix::KeyEquivalent;
using vorlix::ui::KeyStateIndicator;
using Kind = KeyStateIndicator::Item::Kind;
using Item = KeyStateIndicator::Item;

// The capsule over a pane of 400 × 300, shown.
class KeyStateIndicatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pane.resize(400, 300);
    indicator = new KeyStateIndicator(&pane);
    pane.show();
  }

  // The pointer at `global` on the screen; the capsule moves under it.
  void send(QEvent::Type type, QPointF global, Qt::MouseButtons buttons) {
    // The local position is worked out anew for each event from where the capsule is now. A fixed
    // local point would drift along with the capsule and give a false distance.
    QMouseEvent event(type, indicator->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(indicator, &event);
  }

  QPointF centre() const { return indicator->mapToGlobal(QRectF(indicator->rect()).center()); }

  // A press at the capsule's centre, moved by (dx, dy) in steps, released.
  void drag(qreal dx, qreal dy) {
    // Taken once, before the press: centre() changes as soon as the capsule follows the pointer.
    const QPointF start = centre();
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    // Four even moves, so dy = -60 passes through -15, -30, -45 and -60.
    for (int step = 1; step <= 4; ++step) send(QEvent::MouseMove, start + QPointF(dx, dy) * step / 4, Qt::LeftButton);
    // The released button is no longer among those held, hence NoButton.
    send(QEvent::MouseButtonRelease, start + QPointF(dx, dy), Qt::NoButton);
  }

  // Press and release fall on the same point with no move between them, so this counts as a click
  // and not as a drag.
  void click() {
    send(QEvent::MouseButtonPress, centre(), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, centre(), Qt::NoButton);
  }

  // Where the capsule rests at `edge`, once any slide is over.
  int restingY(KeyStateIndicator::Position edge) const {
    // The bottom value depends on the capsule's current height: one 30 high would rest at 300 - 8
    // - 30 = 262.
    return edge == KeyStateIndicator::Position::top ? 8 : pane.height() - 8 - indicator->height();
  }

  bool settlesAt(KeyStateIndicator::Position edge) {
    // qWaitFor keeps the event loop running, so a slide can go on, and returns as soon as the
    // position matches; after 2000 ms it gives up with false.
    return QTest::qWaitFor([&] { return indicator->y() == restingY(edge); }, 2000);
  }

  QWidget pane;
  KeyStateIndicator* indicator = nullptr;
};

const KeyboardShortcut control_x{KeyEquivalent("x"), {.control = true}};
const KeyboardShortcut plain_k{KeyEquivalent("k"), {}};

// Covers both ways of being empty: never filled, and emptied again after a key was pending.
TEST_F(KeyStateIndicatorTest, NothingIsDrawnOrClickableWithoutTablesOrKeys) {
  EXPECT_TRUE(indicator->items().empty());
  EXPECT_FALSE(indicator->isVisible());
  // This point lies in the middle of the bottom strip where a capsule would rest. childAt() passes
  // over hidden widgets, so null means that a click there reaches the pane.
  EXPECT_EQ(pane.childAt(200, 280), nullptr);
  indicator->setKeySequence({plain_k});
  indicator->setKeySequence({});
  EXPECT_FALSE(indicator->isVisible());
}

TEST_F(KeyStateIndicatorTest, ContentReadsAsThePathOfTablesAndTheCapsOfTheSequence) {
  struct Case {
    const char* what;
    std::vector<std::string> tables;
    std::vector<KeyboardShortcut> sequence;
    std::vector<Item> items;
  };
  const Case cases[] = {
      {"only a sequence", {}, {plain_k}, {{Kind::keyCap, QStringLiteral("K")}, {Kind::pending, {}}}},
      {"two tables",
       {"a", "b"},
       {},
       {{Kind::keyboard, {}},
        {Kind::tableName, QStringLiteral("a")},
        {Kind::chevron, QString::fromUtf8("›")},
        {Kind::tableName, QStringLiteral("b")}}},
      {"control-x then k",
       {},
       {control_x, plain_k},
       {{Kind::keyCap, QStringLiteral("Ctrl+X")}, {Kind::keyCap, QStringLiteral("K")}, {Kind::pending, {}}}},
      {"a table and a key",
       {"a"},
       {plain_k},
       {{Kind::keyboard, {}},
        {Kind::tableName, QStringLiteral("a")},
        {Kind::divider, {}},
        {Kind::keyCap, QStringLiteral("K")},
        {Kind::pending, {}}}},
  };
  // One indicator runs through all the cases. Both setters are called each time, so that an empty
  // list clears what the case before left behind.
  for (const Case& c : cases) {
    indicator->setKeyTables(c.tables);
    indicator->setKeySequence(c.sequence);
    EXPECT_EQ(indicator->items(), c.items) << c.what;
    EXPECT_TRUE(indicator->isVisible()) << c.what;
    // Centred at the bottom, 8 points above the edge.
    EXPECT_EQ(indicator->geometry().center().x(), pane.rect().center().x()) << c.what;
    EXPECT_EQ(indicator->y(), restingY(KeyStateIndicator::Position::bottom)) << c.what;
  }
}

// Samples one second in steps of 0.05 for the three dots. Each dot runs a third of a second ahead
// of the one before it: dot 0 peaks at 0.25, so dot 1 peaks at 0.25 - 1/3 + 1, about 0.917. For i
// = 2 the last check asks for a dot 3, which has to match dot 0 one full period later.
TEST_F(KeyStateIndicatorTest, DotsPulseBetweenAThirdAndOneOnceASecondAThirdApart) {
  for (double t = 0; t < 1; t += 0.05) {
    for (int i = 0; i < 3; ++i) {
      const double opacity = KeyStateIndicator::dotOpacity(t, i);
      EXPECT_GE(opacity, 0.3 - 1e-9);
      EXPECT_LE(opacity, 1.0 + 1e-9);
      EXPECT_NEAR(opacity, KeyStateIndicator::dotOpacity(t + 1, i), 1e-9);
      EXPECT_NEAR(KeyStateIndicator::dotOpacity(t + 1.0 / 3, i), KeyStateIndicator::dotOpacity(t, i + 1), 1e-9);
    }
  }
  // The extremes fall a quarter and three quarters into the second, as for a sine around 0.65 with
  // a swing of 0.35.
  EXPECT_NEAR(KeyStateIndicator::dotOpacity(0.25, 0), 1.0, 1e-9);
  EXPECT_NEAR(KeyStateIndicator::dotOpacity(0.75, 0), 0.3, 1e-9);
}

// A table alone shows no pending dots, so they start with the sequence. The drag is only 20
// points, too short to change the edge, which leaves the pause and the restart as the only
// effects.
TEST_F(KeyStateIndicatorTest, DotsRunWhileASequenceIsPendingAndPauseWhileDragging) {
  indicator->setKeyTables({"a"});
  EXPECT_FALSE(indicator->dotsRunning());
  indicator->setKeySequence({plain_k});
  EXPECT_TRUE(indicator->dotsRunning());
  const QPointF start = centre();
  send(QEvent::MouseButtonPress, start, Qt::LeftButton);
  send(QEvent::MouseMove, start + QPointF(0, -20), Qt::LeftButton);
  EXPECT_FALSE(indicator->dotsRunning());
  send(QEvent::MouseButtonRelease, start + QPointF(0, -20), Qt::NoButton);
  EXPECT_TRUE(indicator->dotsRunning());
}

TEST_F(KeyStateIndicatorTest, ADragBeyondFiftyPointsMovesTheCapsuleToTheOtherEdge) {
  using Position = KeyStateIndicator::Position;
  indicator->setKeyTables({"a"});
  const int column = indicator->x();
  struct Step {
    qreal dx;
    qreal dy;
    Position after;
  };
  // The steps build on each other, each starting at the edge where the last one ended. From the
  // bottom, -40 is too short and -60 goes to the top; from there 40 is too short and 60 goes back.
  // The last two move far sideways but at most 30 vertically, so the edge stays.
  const Step steps[] = {
      {0, -40, Position::bottom}, {0, -60, Position::top},    {0, 40, Position::top},
      {0, 60, Position::bottom},  {-120, 0, Position::bottom}, {150, -30, Position::bottom},
  };
  for (const Step& step : steps) {
    drag(step.dx, step.dy);
    // The new edge is known at the release, while the capsule may still be sliding. Waiting for it
    // to settle also lets the next drag start from rest.
    EXPECT_EQ(indicator->position(), step.after) << step.dx << "," << step.dy;
    EXPECT_TRUE(settlesAt(step.after)) << step.dx << "," << step.dy << ": at " << indicator->y();
    EXPECT_EQ(indicator->x(), column) << "a drag never moves the capsule sideways";
  }
}

TEST_F(KeyStateIndicatorTest, TheCapsuleShowsThePointingHand) {
  indicator->setKeySequence({plain_k});
  vorlix::ui::testing::hover(*indicator, true);
  EXPECT_EQ(indicator->cursor().shape(), Qt::PointingHandCursor);
}

// The second click closes the explanation, after which popover() has to be null and not merely
// hidden.
TEST_F(KeyStateIndicatorTest, AClickTogglesTheExplanationOfWhatIsActive) {
  indicator->setKeyTables({"a"});
  click();
  ASSERT_NE(indicator->popover(), nullptr);
  EXPECT_TRUE(indicator->popover()->isVisible());
  ASSERT_EQ(indicator->popover()->explanations().size(), 1);
  EXPECT_TRUE(indicator->popover()->explanations().front().startsWith(QStringLiteral("A key table is")));
  click();
  EXPECT_EQ(indicator->popover(), nullptr);

  // The table is still set, so the next explanation covers both the table and the sequence.
  indicator->setKeySequence({plain_k});
  click();
  ASSERT_NE(indicator->popover(), nullptr);
  EXPECT_EQ(indicator->popover()->explanations().size(), 2);
}

}  // namespace
