/*
 * Drives a real tab strip inside a shown frame and checks what a user, or the rest of the
 * application, can observe of it. Most tests share a fixture whose group starts with windows 1 to
 * 3, the first of them selected; they change the group, have it shown again and read the buttons
 * back. The strip only asks, through its signals, so a test that wants another tab selected or
 * gone must change the group itself. Work the strip puts off, such as freeing buttons or posting
 * the tabs-changed notice, shows only once the test has posted events delivered.
 */
#include "ui/kit/TabStrip.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtGui/QFontInfo>
#include <QtGui/QWheelEvent>
#include <QtGui/QWindow>
#include <QtTest/QSpontaneKeyEvent>
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "base/Subscriptions.h"
#include "base/TabGroupCloseCoordinator.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TabGroupCloseCoordinatorOwner.h"
#include "ui/kit/testing/TabbedFrame.h"

namespace {

using vorlix::TabOrdering;
using vorlix::WindowId;
using vorlix::ui::TabButton;
using vorlix::ui::TabStrip;
using CloseScope = vorlix::TabGroupCloseCoordinator::CloseScope;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Inheriting the frame lets the test bodies use its strip, group and frame as if they were members
// of the test.
struct TabStripTest : ::testing::Test, vorlix::ui::testing::TabbedFrame {
  // A fatal assertion cannot be used in a constructor, so a frame that fails to show is reported
  // here and the test body still runs.
  TabStripTest() { EXPECT_TRUE(show(QSize(600, 80))); }
};

TEST_F(TabStripTest, OneButtonPerWindowInTabOrder) {
  const std::vector<TabButton*> buttons = strip->tabButtons();
  ASSERT_EQ(buttons.size(), 3U);
  for (std::size_t index = 0; index < buttons.size(); ++index) {
    // Window ids count from 1 and indexes from 0, so button 0 belongs to window 1.
    EXPECT_EQ(buttons[index]->window().value, index + 1);
    EXPECT_EQ(buttons[index]->titleLabel()->text(), QStringLiteral("Window %1").arg(index + 1));
    if (index > 0) {
      // right() is the last column inside a tab, so the strict comparison rules out any overlap:
      // after a tab ending at 99 the next may start at 100 at the earliest.
      EXPECT_GT(buttons[index]->x(), buttons[index - 1]->geometry().right());
    }
  }
  EXPECT_EQ(vorlix::ui::titlebarView(frame), titleArea);
  QWidget bare;
  EXPECT_EQ(vorlix::ui::titlebarView(bare), nullptr);
}

TEST_F(TabStripTest, TheButtonUnderAScreenPoint) {
  const std::vector<TabButton*> buttons = strip->tabButtons();
  for (std::size_t index = 0; index < buttons.size(); ++index) {
    const auto found = strip->tabButtonAt(buttons[index]->mapToGlobal(buttons[index]->rect().center()));
    // Fatal, because the lines below dereference the result.
    ASSERT_TRUE(found.has_value()) << index;
    EXPECT_EQ(found->first, index);
    EXPECT_EQ(found->second, buttons[index]);
  }
  // In the gap between the first two tabs.
  const QPoint gap(buttons[0]->geometry().right() + 2, buttons[0]->geometry().center().y());
  EXPECT_EQ(strip->tabButtonAt(strip->mapToGlobal(gap)), std::nullopt);
  // Outside the strip, beside the last tab's row.
  EXPECT_EQ(strip->tabButtonAt(strip->mapToGlobal(QPoint(-5, buttons[0]->geometry().center().y()))), std::nullopt);
  // The frame is shown 80 high, so y = 79 is its bottom row, below the tabs.
  EXPECT_EQ(strip->tabButtonAt(frame.mapToGlobal(QPoint(300, 79))), std::nullopt);
}

TEST_F(TabStripTest, ShowingTheGroupAgainFollowsItsOrder) {
  // The order goes from 1, 2, 3 to 2, 3 and then, with 1 put back above 3, to 2, 3, 1: above means
  // further right in the row.
  ASSERT_TRUE(group.remove(WindowId{1}));
  ASSERT_TRUE(group.add(WindowId{1}, TabOrdering::above, WindowId{3}));
  strip->showTabs(group, [](WindowId window) { return QString::number(window.value); });
  // tabButtons sorts by x, so the layout has to place the moved button before the order is read.
  QCoreApplication::processEvents();
  std::vector<std::uint64_t> order;
  for (const TabButton* button : strip->tabButtons()) order.push_back(button->window().value);
  EXPECT_EQ(order, (std::vector<std::uint64_t>{2, 3, 1}));
}

TEST_F(TabStripTest, AClickAsksToSelectAndTheGroupsSelectedTabIsTheCheckedOne) {
  // Collects every checked button rather than the first, so that two checked tabs fail the test
  // just as none would.
  const auto checked = [&] {
    std::vector<std::uint64_t> windows;
    for (const TabButton* button : strip->tabButtons()) {
      if (button->isChecked()) windows.push_back(button->window().value);
    }
    return windows;
  };
  EXPECT_THAT(checked(), ElementsAre(1));
  std::vector<std::uint64_t> asked;
  QObject::connect(strip, &TabStrip::selectRequested, [&](WindowId window) { asked.push_back(window.value); });
  // The selected one too: a click never leaves no tab checked.
  for (const std::size_t index : {2, 0, 0}) QTest::mouseClick(strip->tabButtons()[index], Qt::LeftButton);
  // Indexes 2, 0 and 0 are windows 3, 1 and 1: the tab that is already selected asks again at each
  // click.
  EXPECT_THAT(asked, ElementsAre(3, 1, 1));
  // Nothing here answers the requests, so the group still has window 1 selected and the check mark
  // must not follow the clicks.
  EXPECT_THAT(checked(), ElementsAre(1));
  ASSERT_TRUE(group.select(WindowId{2}));
  showGroup();
  EXPECT_THAT(checked(), ElementsAre(2));
}

// Does without the fixture, whose constructor shows the frame at once: here the line edit has to
// be in the layout before the first showing.
TEST(TabStripFocus, ClickingATabOrActivatingTheFrameLeavesTheKeyboardWithTheContent) {
  vorlix::ui::testing::TabbedFrame tabbed;
  auto* const content = new QLineEdit(&tabbed.frame);
  tabbed.layout->addWidget(content);
  // The content never asked for it: the frame's activation picks the first
  // widget that takes the focus.
  ASSERT_TRUE(tabbed.show(QSize(600, 120)));
  tabbed.frame.activateWindow();
  // Qt reports no focus widget while none of the application's windows is active, so the checks
  // below have to wait for the activation.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&tabbed.frame));
  EXPECT_EQ(QApplication::focusWidget(), content);
  QTest::mouseClick(tabbed.strip->tabButtons()[1], Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), content);
}

TEST_F(TabStripTest, AWindowsButtonStaysWhileItIsInTheGroupAndAGoneOneIsFreedLater) {
  const std::vector<TabButton*> before = strip->tabButtons();
  // A QPointer turns null when its object is destroyed, which lets the test tell a button that is
  // only hidden from one that is freed.
  const QPointer<TabButton> gone = before[1];
  ASSERT_TRUE(group.remove(WindowId{2}));
  strip->showTabs(group, [](WindowId window) { return QStringLiteral("Renamed %1").arg(window.value); });
  const std::vector<TabButton*> after = strip->tabButtons();
  ASSERT_EQ(after.size(), 2U);
  // These compare addresses, not titles: from buttons 1, 2, 3 the survivors are old indexes 0 and
  // 2, now at 0 and 1.
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[2]);
  EXPECT_EQ(after[1]->titleLabel()->text(), QStringLiteral("Renamed 3"));
  // Still there for a click being delivered to it, but no tab of the strip.
  ASSERT_FALSE(gone.isNull());
  EXPECT_FALSE(gone->isVisible());
  // processEvents leaves deferred deletions alone, so they are asked for by their event type.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(gone.isNull());
}

// What the window manager's close button sends the frame; true when the
// frame accepted it.
bool closeFromTheWindowSystem(QWidget& frame) {
  QCloseEvent event;
  // Qt marks events from the window system as spontaneous. Without the mark this would pass for
  // the application's own close, which the strip lets through.
  QSpontaneKeyEvent::setSpontaneous(&event);
  // windowHandle() is null until the frame has a native window, so the frame must have been shown
  // before this is called.
  QCoreApplication::sendEvent(frame.windowHandle(), &event);
  // An event starts out accepted, so false means that the close was actively refused.
  return event.isAccepted();
}

TEST_F(TabStripTest, TheWindowSystemsCloseAsksEveryTabAtOnceAndTheFrameStays) {
  std::vector<std::uint64_t> asked;
  QObject::connect(strip, &TabStrip::closeRequested, [&](WindowId window) { asked.push_back(window.value); });
  EXPECT_FALSE(closeFromTheWindowSystem(frame));
  EXPECT_THAT(asked, ElementsAre(1, 2, 3));
  EXPECT_TRUE(frame.isVisible());
  // A tab's own close button asks for that tab alone.
  asked.clear();
  QTest::mouseClick(strip->tabButtons()[1]->closeButton(), Qt::LeftButton);
  EXPECT_THAT(asked, ElementsAre(2));
  // The application's own close passes.
  asked.clear();
  EXPECT_TRUE(frame.close());
  EXPECT_THAT(asked, IsEmpty());
  EXPECT_FALSE(frame.isVisible());
}

TEST_F(TabStripTest, AFramesCloseIsOneWholeWindowDecisionAndATabsCloseButtonOneTab) {
  // Time on this queue moves only when the test advances it, so the debounce cannot run out
  // unnoticed.
  vorlix::testing::ManualMainQueue queue;
  // The signal handler below finds these by window id, so they have to stay alive until the last
  // request is decided.
  std::vector<std::unique_ptr<vorlix::testing::TabGroupCloseCoordinatorOwner>> controllers;
  for (const WindowId window : group.windows()) {
    controllers.push_back(std::make_unique<vorlix::testing::TabGroupCloseCoordinatorOwner>(window, queue));
  }
  std::vector<std::string> decided;
  QObject::connect(strip, &TabStrip::closeRequested, [&](WindowId window) {
    vorlix::TabGroupCloseCoordinator::Controller::of(window)->tabGroupCloseCoordinator().requestClose(
        window, [&decided, window](CloseScope scope) {
          decided.push_back(std::to_string(window.value) + (scope == CloseScope::tab ? "=tab" : "=window"));
        });
  });
  closeFromTheWindowSystem(frame);
  // The queue has not been advanced yet: once all three tabs have asked, the decision does not
  // wait for the debounce.
  EXPECT_THAT(decided, ElementsAre("1=window", "2=window", "3=window"));
  decided.clear();
  QTest::mouseClick(strip->tabButtons()[2]->closeButton(), Qt::LeftButton);
  // One request out of three could still be the start of a whole-window close, so it stays
  // undecided until the debounce has passed and then counts for the tab alone.
  EXPECT_THAT(decided, IsEmpty());
  queue.advance(vorlix::TabGroupCloseCoordinator::debounce);
  EXPECT_THAT(decided, ElementsAre("3=tab"));
}

TEST_F(TabStripTest, EachTabShowsItsShortcutAfterTheTitleInTheSmallFont) {
  strip->showTabs(
      group, [](WindowId window) { return QStringLiteral("Window %1").arg(window.value); },
      [](WindowId window) { return window.value < 3 ? QStringLiteral("Alt+%1").arg(window.value) : QString(); });
  const std::vector<TabButton*> buttons = strip->tabButtons();
  ASSERT_EQ(buttons.size(), 3U);
  EXPECT_EQ(buttons[0]->keyEquivalentLabel()->text(), QStringLiteral("Alt+1 "));
  EXPECT_EQ(buttons[1]->keyEquivalentLabel()->text(), QStringLiteral("Alt+2 "));
  // Window 3 is given an empty string, and its label stays truly empty, without the space that
  // follows the glyphs of the others.
  EXPECT_EQ(buttons[2]->keyEquivalentLabel()->text(), QString());
  const QLabel& title = *buttons[0]->titleLabel();
  const QLabel& glyphs = *buttons[0]->keyEquivalentLabel();
  // QFontInfo tells the size of the font in use; a QFont set in pixels would report -1 points.
  EXPECT_LT(QFontInfo(glyphs.font()).pointSizeF(), QFontInfo(title.font()).pointSizeF());
  EXPECT_GE(glyphs.x(), title.geometry().right()) << "after the title";
  // The selected tab's in the label colour, the others' quieter.
  EXPECT_EQ(glyphs.foregroundRole(), QPalette::WindowText);
  EXPECT_EQ(buttons[1]->keyEquivalentLabel()->foregroundRole(), QPalette::PlaceholderText);
}

TEST_F(TabStripTest, TheTabsChangedNoticeFollowsTheLayoutOfAddedRemovedOrMovedTabs) {
  std::vector<const void*> notices;
  vorlix::Subscriptions observing;
  observing.observe(vorlix::TabGroup::tabsChanged, nullptr,
                    [&](const vorlix::Notification& note) { notices.push_back(note.sender); });
  // The notice of the first tabs shown went with the frame's showing.
  QCoreApplication::processEvents();
  // The first notice is still pending when the fixture is ready, so it is delivered above and
  // dropped here, or the checks below would count it.
  notices.clear();

  showGroup();
  QCoreApplication::processEvents();
  EXPECT_THAT(notices, IsEmpty()) << "titles alone change nothing";

  // The strip sees neither step, only the group as it stands at the next showing. There are three
  // tabs before and after, so a comparison of counts alone would miss this change.
  group.remove(WindowId{3});
  group.add(WindowId{3}, TabOrdering::below, WindowId{1});
  showGroup();
  EXPECT_THAT(notices, IsEmpty()) << "not within the change";
  QCoreApplication::processEvents();
  // One notice for both steps, with the address of the group as its sender.
  EXPECT_THAT(notices, ElementsAre(&group));
}

}  // namespace

namespace {

// Whether `button` lies whole within the strip's sight, that is left of the
// new-tab button and inside the strip.
bool inSight(const TabStrip& strip, const TabButton& button) {
  // The button sits in a row that slides inside the strip, so its own x says nothing about sight;
  // mapTo takes the scrolling into account.
  const QRect place(button.mapTo(&strip, QPoint(0, 0)), button.size());
  return place.left() >= 0 && place.right() < strip.newTabButton()->x() && strip.rect().contains(place);
}

// Returns a reference, so a strip without a checked tab throws, which the test framework reports
// as a failure.
const TabButton& selectedButton(const TabStrip& strip) {
  for (const TabButton* const button : strip.tabButtons()) {
    if (button->isChecked()) return *button;
  }
  throw std::logic_error("no tab is selected");
}

TEST_F(TabStripTest, ManyTabsShrinkAndScrollInsteadOfWideningTheFrame) {
  // Taken with three tabs, before the row grows.
  const int least = frame.minimumSizeHint().width();
  for (std::uint64_t window = 4; window <= 50; ++window) {
    ASSERT_TRUE(group.add(WindowId{window}, TabOrdering::above, WindowId{window - 1}));
    ASSERT_TRUE(group.select(WindowId{window}));
    showGroup();
    QCoreApplication::processEvents();
    // Allows the minimum to grow a little but not with each tab: 47 tabs are added, so even 5
    // pixels for each would make 235 and fail.
    ASSERT_LE(frame.minimumSizeHint().width(), least + 200) << window << " tabs";
    ASSERT_LE(frame.width(), 600) << window << " tabs";
    ASSERT_TRUE(inSight(*strip, selectedButton(*strip))) << "the new tab " << window;
  }
  EXPECT_TRUE(strip->rect().contains(strip->newTabButton()->geometry())) << "the new-tab button in reach";

  // Shrunk: the titles cut, the close buttons whole.
  const TabButton& first = *strip->tabButtons().front();
  // A width below the size hint shows that the tab was really squeezed and not just scrolled.
  EXPECT_LT(first.width(), first.sizeHint().width());
  EXPECT_TRUE(first.rect().contains(first.closeButton()->geometry()));
  EXPECT_EQ(first.titleLabel()->text(), QStringLiteral("Window 1")) << "the whole title kept";

  // Selecting the first tab brings it back; the order stays the x order.
  ASSERT_TRUE(group.select(WindowId{1}));
  showGroup();
  EXPECT_TRUE(inSight(*strip, selectedButton(*strip)));
  EXPECT_EQ(strip->tabButtons().front()->window(), WindowId{1});
  // `first` is still valid here because a button stays as long as its window is in the group.
  const auto under = strip->tabButtonAt(first.mapToGlobal(first.rect().center()));
  ASSERT_TRUE(under.has_value());
  EXPECT_EQ(under->first, 0U);

  // The wheel slides the row and the first tab out of sight; a tab out of
  // sight is under no point of the strip.
  QWheelEvent wheel(QPointF(10, 10), strip->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -1200), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // To the view the row of buttons slides in.
  QCoreApplication::sendEvent(first.parentWidget()->parentWidget(), &wheel);
  // The wheel turned by -1200, ten ordinary steps of 120 each.
  EXPECT_FALSE(inSight(*strip, first));
  const auto left = strip->tabButtonAt(strip->mapToGlobal(QPoint(2, first.geometry().center().y())));
  // Near the left edge there may now be another tab or a gap between two; either will do as long
  // as it is not the first tab.
  EXPECT_TRUE(!left || left->second != &first);
}

}  // namespace
