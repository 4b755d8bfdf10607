/*
 * Drives the sidebar layout through real widgets and checks the widths, visibility and stored
 * values that result. A test builds a Layout, opens a view on its three bare widgets, then resizes
 * the view, sends it mouse events or changes its state. The view builds its state while it is
 * constructed, so a stored flag such as the collapsed right sidebar goes into the defaults before
 * open(). The view's callback writes into the Layout, so the Layout is declared first and outlives
 * the view.
 */
#include "ui/terminal/sidebar/TerminalSidebarLayoutView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QtGui/QAccessible>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "ui/terminal/sidebar/SidebarExpandRail.h"
#include "ui/terminal/sidebar/SidebarResizeHandle.h"

namespace vorlix::ui {
namespace {

using namespace std::chrono_literals;

// The width of one seam, which has to agree with the handle width the view gives its splitter.
// Three shown places have two seams, two have one, and a single place has none.
constexpr int handle = 6;

struct Layout {
  Layout() {
    // Made without a parent: open() hands them to the view, which deletes them with itself, so a
    // Layout is good for one open().
    for (QWidget*& widget : parts) widget = new QWidget;
    // The width the content asks for.
    parts[1]->setMinimumWidth(200);
  }

  std::unique_ptr<TerminalSidebarLayoutView> open(int width = 1200) {
    TerminalSidebarLayoutView::Options options{
        .services = {defaults, center},
        .showLeftRailOnly = [this](bool railOnly) { railOnly_told.push_back(railOnly); },
    };
    auto view = std::make_unique<TerminalSidebarLayoutView>(parts[0], parts[1], parts[2], std::move(options));
    view->resize(width, 600);
    view->show();
    return view;
  }

  // Left, content and right, as wide as the splitter makes them.
  static std::vector<int> widths(const TerminalSidebarLayoutView& view) {
    std::vector<int> shown;
    for (int index = 0; index < 3; ++index) {
      const QWidget* const widget = view.splitter().widget(index);
      // A hidden widget keeps its last geometry, so its width is not asked for but counted as 0.
      shown.push_back(widget->isHidden() ? 0 : widget->width());
    }
    return shown;
  }

  // `at` in the window; the target may have moved since the press.
  static void send(QWidget& target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    const QPoint local = target.mapFrom(target.window(), at);
    // A move names no button of its own and carries the held ones in `buttons`; a release names
    // the left button and passes none as held.
    QMouseEvent event(type, local, at, target.window()->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
  }

  // The queue and the folder stand before the defaults, which are built from both and so have to
  // be destroyed first.
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults defaults{folder.path(), queue};
  NotificationCenter center;
  QWidget* parts[3] = {};
  std::vector<bool> railOnly_told;
};

TEST(TerminalSidebarLayoutView, OnlyTheContentStretchesAndANarrowWindowSqueezesTheSidebarsToTheirLeastWidthsFirst) {
  Layout layout;
  const auto view = layout.open(1200);
  EXPECT_EQ(Layout::widths(*view), (std::vector<int>{256, 1200 - 256 - 320 - 2 * handle, 320}));
  EXPECT_TRUE(view->expandRail().isHidden());
  EXPECT_EQ(view->sizeHint().width(), -1);

  view->resize(1400, 600);
  EXPECT_EQ(Layout::widths(*view), (std::vector<int>{256, 1400 - 256 - 320 - 2 * handle, 320}));
  // The right sidebar is at its least width of 320 already; the left one
  // gives way down to 140 so that the content keeps the 200 it asks for.
  view->resize(700, 600);
  // The places share 700 - 12 = 688, but 256 + 200 + 320 = 776 is wanted. The 88 too many come off
  // the left sidebar, leaving 168.
  EXPECT_EQ(Layout::widths(*view), (std::vector<int>{700 - 2 * handle - 200 - 320, 200, 320}));
  view->resize(800, 600);
  // The left sidebar is back at 256 because each resize starts from the state's width, not from
  // the squeezed one.
  EXPECT_EQ(Layout::widths(*view), (std::vector<int>{256, 800 - 2 * handle - 256 - 320, 320}));
  // Too narrow for both at their least widths: the content gives all, then
  // the right sidebar.
  view->resize(400, 600);
  // Of the 388 to share, the left sidebar keeps its least 140 and the right one gets the remaining
  // 248, below its own least width.
  EXPECT_EQ(Layout::widths(*view), (std::vector<int>{140, 0, 400 - 2 * handle - 140}));
}

TEST(TerminalSidebarLayoutView, DraggingAHandleResizesItsSideAndSavesAtTheEnd) {
  struct Case {
    bool left;
    // Counted along the window's x axis: the right sidebar grows when its handle moves left, so
    // its distance is negative.
    int distance;
    std::vector<int> widths;
    const char* key;
    double stored;
  };
  const Case cases[] = {
      {true, 40, {296, 1200 - 296 - 320 - 2 * handle, 320}, "TerminalSidebarWidth", 296},
      {false, -40, {256, 1200 - 256 - 360 - 2 * handle, 360}, "TerminalRightSidebarWidth", 360},
  };
  for (const Case& each : cases) {
    Layout layout;
    const auto view = layout.open();
    // Hides the seam width constant of the same name; the expected widths in `cases` are already
    // worked out by now.
    SidebarResizeHandle& handle = each.left ? view->leftHandle() : view->rightHandle();
    EXPECT_EQ(handle.cursor().shape(), Qt::SplitHCursor);
    const QPoint start = handle.mapTo(handle.window(), QPoint(3, 300));
    Layout::send(handle, QEvent::MouseButtonPress, start, Qt::LeftButton);
    layout.queue.advance(20ms);
    // Two moves, to half and then to the full distance, show that distances count from the press:
    // 256 ends at 296, not at 256 + 20 + 40.
    Layout::send(handle, QEvent::MouseMove, start + QPoint(each.distance / 2, 0), Qt::LeftButton);
    EXPECT_FALSE(layout.defaults.object(each.key)) << "saved only at the end";
    Layout::send(handle, QEvent::MouseMove, start + QPoint(each.distance, 0), Qt::LeftButton);
    Layout::send(handle, QEvent::MouseButtonRelease, start + QPoint(each.distance, 0), Qt::NoButton);
    EXPECT_EQ(Layout::widths(*view), each.widths) << each.key;
    EXPECT_EQ(layout.defaults.object(each.key), DefaultsValue(each.stored));
  }
}

TEST(TerminalSidebarLayoutView, ACollapsedRightSideLeavesARailWhosePressOrPressActionExpandsIt) {
  for (const bool byAccessibility : {false, true}) {
    Layout layout;
    layout.defaults.set("vorlix.rightSidebar.collapsed", true);
    const auto view = layout.open();
    SidebarExpandRail& rail = view->expandRail();
    ASSERT_FALSE(rail.isHidden());
    EXPECT_EQ(rail.geometry(), QRect(1200 - 14, 0, 14, 600));
    EXPECT_FALSE(view->rightSidebar()->isVisible());
    // With the right place hidden only one seam is left, so the content gets 1200 - 14 - 256 - 6 =
    // 924.
    EXPECT_EQ(Layout::widths(*view), (std::vector<int>{256, 1200 - 14 - 256 - handle, 0}));
    EXPECT_EQ(rail.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(rail.toolTip(), QStringLiteral("Show right sidebar"));
    QAccessibleInterface* const element = QAccessible::queryAccessibleInterface(&rail);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::Button);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Show right sidebar"));
    EXPECT_EQ(element->text(QAccessible::Description), QStringLiteral("Expand the AI / plugins sidebar"));

    if (byAccessibility) {
      element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else {
      // No release follows: the view listens to the button's pressed signal.
      Layout::send(rail, QEvent::MouseButtonPress, rail.mapTo(rail.window(), QPoint(7, 300)), Qt::LeftButton);
    }
    EXPECT_FALSE(view->state().isRightSidebarCollapsed());
    EXPECT_EQ(layout.defaults.object("vorlix.rightSidebar.collapsed"), DefaultsValue(false));
    EXPECT_TRUE(rail.isHidden());
    EXPECT_TRUE(view->rightSidebar()->isVisible());
  }
}

TEST(TerminalSidebarLayoutView, ACollapseAnimatesToTheRailWidthAndHidesTheLeftHandle) {
  Layout layout;
  const auto view = layout.open();
  view->state().setLeftSidebarCollapsed(true);
  EXPECT_TRUE(view->isAnimating());
  // Visibility, handles and the rail callback change at once when a collapse starts; only the
  // widths are animated.
  EXPECT_FALSE(view->leftHandle().isActive());
  EXPECT_EQ(layout.railOnly_told.back(), true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !view->isAnimating(); }, 1000));
  EXPECT_EQ(Layout::widths(*view)[0], 56);
  EXPECT_TRUE(view->sidebar()->isVisible()) << "the left sidebar shows its rail";
}

TEST(TerminalSidebarLayoutView, PaneFullscreenHidesBothSidebarsTheirHandlesAndTheRail) {
  Layout layout;
  layout.defaults.set("vorlix.rightSidebar.collapsed", true);
  const auto view = layout.open();
  view->state().setPaneFullscreen(true);
  EXPECT_FALSE(view->isAnimating());
  EXPECT_FALSE(view->sidebar()->isVisible());
  EXPECT_FALSE(view->rightSidebar()->isVisible());
  EXPECT_TRUE(view->expandRail().isHidden());
  EXPECT_FALSE(view->leftHandle().isVisible());
  EXPECT_FALSE(view->rightHandle().isVisible());
  // The content is the only place shown, so no seam is subtracted from the 1200.
  EXPECT_EQ(Layout::widths(*view), (std::vector<int>{0, 1200, 0}));

  view->state().setPaneFullscreen(false);
  EXPECT_FALSE(view->isAnimating());
  EXPECT_FALSE(view->expandRail().isHidden());
  EXPECT_EQ(Layout::widths(*view), (std::vector<int>{256, 1200 - 14 - 256 - handle, 0}));
}

}  // namespace
}  // namespace vorlix::ui
