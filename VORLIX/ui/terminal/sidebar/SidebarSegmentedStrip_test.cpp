/*
 * Drives a segmented strip of strings as a real widget, with mouse clicks and updates, and reads
 * back its selection, labels, tool tips, cursor and geometry. A bound strip reads and writes its
 * choice through the two closures of a local Selection, so a test can check what a click stored
 * and that an update stored nothing. A choice that matches no segment is reported as index -1.
 * Tests that check layout show the window and wait for it first, since sizes and positions are
 * settled only then.
 */
#include "ui/terminal/sidebar/SidebarSegmentedStrip.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QHBoxLayout>

namespace vorlix::ui {
namespace {

using Strip = SidebarSegmentedStrip<std::string>;

// A selection the strip is bound to, counting what it is given.
struct Selection {
  // A test may change this behind the strip's back; the strip then learns of it through
  // updateValues().
  std::string value;
  int writes = 0;

  // Both closures capture this object, so it has to outlive every strip bound to it. The tests
  // declare it before the widgets, which are therefore destroyed first.
  Strip::Binding binding() {
    return {[this] { return value; },
            [this](const std::string& chosen) {
              value = chosen;
              ++writes;
            }};
  }
};

std::string upper(const std::string& value) {
  std::string text = value;
  // toupper() is undefined for negative values other than EOF, which a plain char above 127 can
  // be; hence the step through unsigned char.
  for (char& letter : text) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return text;
}

// "b" has no tip, so one set of values covers segments with and without a tool tip.
std::optional<std::string> tipUnlessB(const std::string& value) {
  if (value == "b") return std::nullopt;
  return "about " + value;
}

TEST(SidebarSegmentedStrip, AForeignSelectionShowsNoSegmentUntilAClickSelectsOne) {
  Selection selection{"z"};
  Strip strip({"a", "b", "c"}, selection.binding(), upper, tipUnlessB, "Pick one");
  strip.resize(300, strip.sizeHint().height());
  strip.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
  // "z" is none of the three values, so there is no segment to highlight either.
  EXPECT_EQ(strip.selectedSegment(), -1);
  EXPECT_TRUE(strip.highlightTarget().isNull());
  EXPECT_EQ(strip.accessibleName(), QStringLiteral("Pick one"));

  QTest::mouseClick(strip.segmentButton(2), Qt::LeftButton);
  EXPECT_EQ(selection.value, "c");
  EXPECT_EQ(strip.selectedSegment(), 2);
  EXPECT_EQ(strip.highlightTarget(), strip.segmentButton(2)->geometry());

  // Bound elsewhere to a value it lacks, it lets go of the segment.
  selection.value = "y";
  strip.updateValues({"a", "b", "c"}, selection.binding());
  EXPECT_EQ(strip.selectedSegment(), -1);
}

TEST(SidebarSegmentedStrip, AnUpdateFixesTheCountFirstAndRelabelsOnlyChangedSegments) {
  Selection selection{"b"};
  Strip strip({"a", "b", "c"}, selection.binding(), upper, tipUnlessB, "Pick one");
  // A QPointer turns null when its button is deleted, so the comparisons after the update fail if
  // the strip made new buttons instead of keeping these.
  const QPointer<QAbstractButton> first = strip.segmentButton(0);
  const QPointer<QAbstractButton> second = strip.segmentButton(1);
  EXPECT_EQ(strip.toolTip(0), QStringLiteral("about a"));
  EXPECT_TRUE(strip.toolTip(1).isEmpty());

  // Three values become two: segment 0 keeps "a" and segment 1 changes from "b" to "bb". The
  // selection still holds "b", which no segment has now, so the index becomes -1.
  strip.updateValues({"a", "bb"}, selection.binding());
  ASSERT_EQ(strip.segmentCount(), 2);
  EXPECT_EQ(strip.segmentButton(0), first.data());
  EXPECT_EQ(strip.segmentButton(1), second.data());
  EXPECT_EQ(strip.label(0), QStringLiteral("A"));
  EXPECT_EQ(strip.label(1), QStringLiteral("BB"));
  EXPECT_EQ(strip.toolTip(1), QStringLiteral("about bb"));
  EXPECT_EQ(strip.selectedSegment(), -1);

  // "b" is back, now at index 2, and is selected again from the unchanged binding. The write count
  // stays 0, because an update only reads the selection.
  strip.updateValues({"a", "bb", "b", "d"}, selection.binding());
  ASSERT_EQ(strip.segmentCount(), 4);
  EXPECT_EQ(strip.label(3), QStringLiteral("D"));
  EXPECT_TRUE(strip.toolTip(2).isEmpty());
  EXPECT_EQ(strip.selectedSegment(), 2);
  EXPECT_EQ(selection.writes, 0);
}

TEST(SidebarSegmentedStrip, AClickLeavingNoSegmentOrWithoutABindingWritesNothing) {
  Selection selection{"a"};
  Strip strip({"a", "b"}, selection.binding(), upper, tipUnlessB, "Pick one");
  // With no segment selected there is no value to pass on, so the change handler called by hand
  // must leave the binding alone.
  strip.setSelectedSegment(-1);
  strip.segmentChanged();
  EXPECT_EQ(selection.writes, 0);

  // An empty binding gives the click nowhere to store its choice, so the strip stays without a
  // selection.
  Strip unbound({"a", "b"}, {}, upper, tipUnlessB, "Pick one");
  QTest::mouseClick(unbound.segmentButton(1), Qt::LeftButton);
  EXPECT_EQ(unbound.selectedSegment(), -1);
}

TEST(SidebarSegmentedStrip, TakesTheOfferedWidthInEqualSegmentsAtItsNaturalHeight) {
  Selection selection{"agent"};
  QWidget row;
  auto* const layout = new QHBoxLayout(&row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* const strip =
      new Strip({"agent", "prompts", "queue", "files", "web"}, selection.binding(), upper, tipUnlessB, "Pick one");
  layout->addWidget(strip);
  // 200 pixels over five segments give 40 each, so the fourth one starts at x = 120. The row's
  // height of 80 must not stretch the strip.
  row.resize(200, 80);
  row.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
  EXPECT_EQ(strip->width(), 200);
  EXPECT_EQ(strip->height(), strip->sizeHint().height());
  for (int segment = 0; segment < strip->segmentCount(); ++segment) {
    EXPECT_EQ(strip->segmentButton(segment)->width(), 40) << segment;
    EXPECT_EQ(strip->segmentButton(segment)->x(), 40 * segment);
  }

  // Offered nothing beyond what it asks, it is as wide as its widest label
  // makes every segment.
  QWidget loose;
  auto* const loose_layout = new QHBoxLayout(&loose);
  loose_layout->setContentsMargins(0, 0, 0, 0);
  auto* const alone = new Strip({"a", "wide label"}, selection.binding(), upper, tipUnlessB, "Pick one");
  loose_layout->addWidget(alone);
  // The stretch takes up the spare part of the 400 pixels, which leaves the strip at its size
  // hint.
  loose_layout->addStretch(1);
  loose.resize(400, 80);
  loose.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&loose));
  EXPECT_EQ(alone->width(), alone->sizeHint().width());
  EXPECT_EQ(alone->segmentButton(0)->width(), alone->segmentButton(1)->width());
  // The segment with the short label must be at least as wide as the long one asks for, as all
  // segments share one width.
  EXPECT_GE(alone->segmentButton(0)->width(), alone->segmentButton(1)->sizeHint().width());
}

TEST(SidebarSegmentedStrip, ThePointerIsTheHandOverEverySegment) {
  Selection selection{"a"};
  Strip strip({"a", "b", "c"}, selection.binding(), upper, tipUnlessB, "Pick one");
  EXPECT_EQ(strip.cursor().shape(), Qt::PointingHandCursor);
  for (int segment = 0; segment < strip.segmentCount(); ++segment) {
    // The buttons are checked as well as the strip, because a child with a cursor of its own would
    // override its parent's.
    EXPECT_EQ(strip.segmentButton(segment)->cursor().shape(), Qt::PointingHandCursor);
  }
}

}  // namespace
}  // namespace vorlix::ui
