/*
 * Drives one real split tree view with synthetic mouse, drag and accessibility events and checks
 * the geometry, widgets and operations that come back. A test builds a tree with `pane` or
 * `sideBySide`, hands it to `show`, sends events, then reads the view or the fixture's records.
 * Resizes loop back at once: the view's action reaches `perform`, which gives the view a new tree
 * while the event is still being handled. Drops arrive only once `windows.queue` has run, so tests
 * about them run the queue before they judge the records.
 */
#include "ui/terminal/splits/TerminalSplitTreeView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QAccessible>
#include <QtGui/QDropEvent>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>

#include "bridge/FocusedSurface.h"
#include "bridge/OverlayModel.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/splits/PaneNumberingStore.h"
#include "terminal/testing/RecordedBroadcastMembership.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/BroadcastMembership.h"
#include "ui/surface/SurfaceOverlays.h"
#include "ui/surface/SurfaceView.h"
#include "ui/terminal/splits/BroadcastBannerView.h"
#include "ui/terminal/splits/PaneNumberBadge.h"
#include "ui/terminal/splits/SplitDivider.h"
#include "ui/terminal/splits/TerminalSplitLeaf.h"

namespace vorlix::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using Resize = TerminalSplitOperation::Resize;
using Drop = TerminalSplitOperation::Drop;

// Finds the panes of the test by their identifier, as the app's delegate.
class PaneFinder final : public App::Delegate {
 public:
  // Gives null for an identifier that no pane of the test has. The list shares ownership, so a
  // pane made by a test lives until the fixture goes, whatever trees are dropped meanwhile.
  std::shared_ptr<SurfaceViewModel> findSurface(const UUID& id) const override {
    for (const auto& pane : panes) {
      if (pane->id == id) return pane;
    }
    return nullptr;
  }
  std::vector<std::shared_ptr<SurfaceViewModel>> panes;
};

// The tree view over panes of a headless core, playing the window's owner:
// resizes are applied to the tree at once, every operation is recorded.
class TerminalSplitTreeViewTest : public ::testing::Test {
 protected:
  TerminalSplitTreeViewTest() { windows.app->delegate = &finder; }
  // The view goes first, while the app and its delegate are still whole. The delegate is cleared
  // here because `finder` is declared after `windows` and so is destroyed before it, which would
  // leave the app pointing at a dead object.
  ~TerminalSplitTreeViewTest() override {
    view.reset();
    windows.app->delegate = nullptr;
  }

  std::shared_ptr<SurfaceViewModel> pane() {
    finder.panes.push_back(windows.pane());
    return finder.panes.back();
  }
  // Two panes side by side.
  SurfaceTree sideBySide() {
    // The first pane stays at index 0, on the left, and the inserted one becomes index 1, on the
    // right. The tests rely on this order when they name panes by index.
    SurfaceTree tree(pane());
    return *tree.insert(pane(), *tree.surfaceAt(0), SplitInsertDirection::right);
  }

  // May be called again within a test: the new view replaces the former one, which is destroyed
  // after the new one is built. At the default 800 by 600 a ratio of 0.5 puts the divider's line
  // at x 399.
  TerminalSplitTreeView& show(SurfaceTree tree, QSize size = {800, 600}) {
    view = std::make_unique<TerminalSplitTreeView>(
        *windows.app, std::move(tree), [this](const TerminalSplitOperation& operation) { perform(operation); }, focus);
    // Installed before any click can happen, so a double click is recorded here and the core is
    // not asked.
    view->useEqualizer([this](const SurfaceViewModel& pane) { equalized.push_back(&pane); });
    view->resize(size);
    view->show();
    return *view;
  }

  // A resize names the split node as it was before the change, together with the new ratio. The
  // node is replaced by one with the same direction and children, so the panes stay the same
  // objects. A drop is only recorded and leaves the tree alone.
  void perform(const TerminalSplitOperation& operation) {
    operations.push_back(operation);
    if (const auto* resize = std::get_if<Resize>(&operation.value)) {
      const auto& split = *resize->node->asSplit();
      view->setTree(*view->tree().replace(
          *resize->node, SurfaceTree::Node::makeSplit(split.direction, resize->ratio, split.left, split.right)));
    }
  }

  // The ratios the splits had before each resize, not the ones asked for: a drag from 0.5 to 0.6
  // adds 0.5 here. This shows whether each step started from the tree that the step before it
  // produced.
  std::vector<double> resizesFrom() const {
    std::vector<double> ratios;
    for (const auto& operation : operations) {
      if (const auto* resize = std::get_if<Resize>(&operation.value)) ratios.push_back(resize->node->asSplit()->ratio);
    }
    return ratios;
  }

  // `inView` is in the coordinates of the target's parent. It is mapped anew on each call because
  // a divider moves under the pointer during a drag; fixed local coordinates would drift along
  // with it.
  static void mouse(QWidget& target, QEvent::Type type, QPointF inView, Qt::MouseButtons buttons) {
    const QPointF local = target.mapFrom(target.parentWidget(), inView);
    QMouseEvent event(type, local, target.mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
  }

  // A drag of `payload` entering `leaf` at `at` and moving on to each of `moves`.
  void dragInto(TerminalSplitLeaf& leaf, const SurfaceViewModel& payload, QPointF at) {
    // The drag carries nothing but the pane's identifier bytes. They are put into the fixture's
    // `mime` and not into a local, since the event only points at the data and a later `dropOn`
    // passes the same object.
    const UUID::Bytes& bytes = payload.transferData();
    mime.setData(QString::fromLatin1(SurfaceViewModel::transferMimeType),
                 QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&leaf, &enter);
  }
  static void dropOn(TerminalSplitLeaf& leaf, QMimeData& data, QPointF at) {
    QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&leaf, &drop);
  }

  // Two of the settings are what tests measure: red is looked for in the grabbed pixels, and the
  // opacity of 0.7 gives a dimming of 0.3.
  testing::TerminalWindows windows{"split-divider-color = #ff0000\nunfocused-split-opacity = 0.7\n"};
  PaneFinder finder;
  testing::RecordedBroadcastMembership broadcast;
  FocusedSurface focus;
  QMimeData mime;
  std::vector<TerminalSplitOperation> operations;
  std::vector<const SurfaceViewModel*> equalized;
  std::unique_ptr<TerminalSplitTreeView> view;
};

TEST_F(TerminalSplitTreeViewTest, AnEmptyTreeDrawsNothing) {
  show({});
  EXPECT_THAT(view->layout().panes, IsEmpty());
  EXPECT_THAT(view->layout().dividers, IsEmpty());
  // The search is recursive, so no widget at any depth may be left for an empty tree.
  EXPECT_THAT(view->findChildren<QWidget*>(), IsEmpty());
}

TEST_F(TerminalSplitTreeViewTest, TheWholeTreesOnePaneIsNoSplitAndShowsNoBanner) {
  const auto only = pane();
  const auto controller = windows.open(std::nullopt, SurfaceTree(only));
  // The window does broadcast here, so the missing banner comes from the pane being alone and not
  // from the broadcast being off.
  broadcast.setBroadcasting(*controller, true);
  show(SurfaceTree(only));
  const TerminalSplitLeaf& leaf = *view->leafOf(*only);
  EXPECT_FALSE(leaf.isSplit());
  EXPECT_EQ(leaf.geometry(), QRect(0, 0, 800, 600));
  EXPECT_FALSE(leaf.banner().isShown());
  EXPECT_TRUE(leaf.badge().isHidden());
}

// Of the panes of a split, all but the one the window focused last are
// dimmed, at 1 minus the configured 0.7; a pane alone never is.
TEST_F(TerminalSplitTreeViewTest, SplitPanesButTheLastFocusedAreDimmedAtTheConfiguredOpacity) {
  // Tells a missing dimming layer, read as nullopt, from a layer with some opacity, so that an
  // undimmed pane can't pass as one dimmed at 0.
  const auto dimming = [this](const SurfaceViewModel& shown) -> std::optional<double> {
    const SurfaceOverlays& overlays = *SurfaceOverlays::of(view->leafOf(shown)->surfaceView());
    if (!overlays.layout().has(OverlayLayer::dimming)) return std::nullopt;
    return overlays.layout().dimmingOpacity;
  };
  const auto only = pane();
  show(SurfaceTree(only));
  EXPECT_EQ(dimming(*only), std::nullopt);

  const SurfaceTree tree = sideBySide();
  show(tree);
  const auto left = tree.surfaceAt(0), right = tree.surfaceAt(1);
  focus.lastFocused.set({left});
  EXPECT_EQ(dimming(*left), std::nullopt);
  ASSERT_TRUE(dimming(*right).has_value());
  EXPECT_NEAR(*dimming(*right), 0.3, 1e-9);
  EXPECT_TRUE(SurfaceOverlays::of(view->leafOf(*right)->surfaceView())->dimming().isVisibleTo(view.get()));
  // Moving the focus must swap the dimming in the view already shown, with no new tree handed in.
  focus.lastFocused.set({right});
  EXPECT_NEAR(dimming(*left).value_or(0), 0.3, 1e-9);
  EXPECT_EQ(dimming(*right), std::nullopt);
}

TEST_F(TerminalSplitTreeViewTest, ABadgeShowsWhenTheTabGroupHoldsMorePanes) {
  const auto first = pane();
  const auto a = windows.open(std::nullopt, SurfaceTree(first));
  const auto b = windows.open(std::nullopt, SurfaceTree(pane()));
  // The view will show only the first window's pane, yet the tab group holds two, and that count
  // decides on the badge.
  ASSERT_TRUE(windows.viewOf(*a)->addTabbedWindow(*windows.viewOf(*b), TabOrdering::above));
  // The numbering is shared and outlives a test, so it is invalidated after the windows are
  // grouped, and again below once they part.
  PaneNumberingStore::shared().invalidate();
  focus.lastFocused.set({first});
  show(SurfaceTree(first));
  const PaneNumberBadge& badge = view->leafOf(*first)->badge();
  ASSERT_FALSE(badge.isHidden());
  EXPECT_EQ(badge.index(), 1);
  EXPECT_TRUE(badge.isFocused());
  EXPECT_EQ(badge.accessibleName(), QStringLiteral("Pane 1"));
  // The badge sits 6 points from the top and right edges. The right edge of a QRect is its last
  // column, hence the further 1: 800 - 6 - 1 = 793.
  EXPECT_EQ(badge.geometry().topRight(), QPoint(800 - 6 - 1, 6));

  windows.viewOf(*b)->removeFromTabGroup();
  PaneNumberingStore::shared().invalidate();
  EXPECT_TRUE(badge.isHidden());
}

TEST_F(TerminalSplitTreeViewTest, AZoomedPaneFillsTheViewAsPartOfASplit) {
  SurfaceTree tree = sideBySide();
  const auto zoomed = tree.surfaceAt(1);
  // The second argument is the node to zoom. The tree keeps both panes, which is why the zoomed
  // one still counts as part of a split though it fills the view.
  show(SurfaceTree(tree.root(), tree.root()->contains(*zoomed)));
  EXPECT_TRUE(view->leafOf(*zoomed)->isSplit());
  EXPECT_EQ(view->leafOf(*zoomed)->geometry(), QRect(0, 0, 800, 600));
  EXPECT_TRUE(view->leafOf(*tree.surfaceAt(0))->isHidden());
  // The empty path means the root split, whose divider isn't drawn while one of its panes is
  // zoomed.
  EXPECT_EQ(view->dividerAt({}), nullptr);
}

TEST_F(TerminalSplitTreeViewTest, ADividerDragSendsOneResizePerWholePointFromThePreviousRatio) {
  show(sideBySide());
  SplitDivider& divider = *view->dividerAt({});
  // The press is on the divider's line, x 399 for a ratio of 0.5. A move to 405 is 6 points away
  // and still counts as a click; 410 is 11 away and starts the drag.
  mouse(divider, QEvent::MouseButtonPress, {399, 300}, Qt::LeftButton);
  mouse(divider, QEvent::MouseMove, {405, 300}, Qt::LeftButton);    // not yet a drag
  mouse(divider, QEvent::MouseMove, {410, 300}, Qt::LeftButton);
  mouse(divider, QEvent::MouseMove, {410.4, 300}, Qt::LeftButton);  // the same point
  // The divider is looked up again because the first resize has already given the view a new tree.
  // The check after the release proves that it is still the same widget, without which the drag
  // would lose its target midway.
  mouse(*view->dividerAt({}), QEvent::MouseMove, {412, 300}, Qt::LeftButton);
  mouse(*view->dividerAt({}), QEvent::MouseButtonRelease, {412, 300}, Qt::NoButton);
  EXPECT_EQ(view->dividerAt({}), &divider);
  // Two operations for four moves: the first starts at 0.5, the second at 410 / 800 = 0.5125, the
  // ratio the first had set. The pointer's whole point becomes the ratio directly, so the drag
  // ends at 412 / 800 = 0.515.
  EXPECT_THAT(resizesFrom(), ElementsAre(0.5, 410.0 / 800));
  EXPECT_EQ(view->tree().root()->asSplit()->ratio, 412.0 / 800);
  EXPECT_EQ(divider.geometry().center().x(), 412 - 1);
}

TEST_F(TerminalSplitTreeViewTest, ARatioChangeKeepsEveryPaneWidgetAndRenderer) {
  const SurfaceTree tree = sideBySide();
  show(tree);
  std::vector<std::pair<TerminalSplitLeaf*, QWidget*>> before;
  for (const auto& pane : tree) before.emplace_back(view->leafOf(*pane), view->leafOf(*pane)->surfaceView().canvas());
  const auto& split = *tree.root()->asSplit();
  // Only the ratio differs between the two trees. The canvases are compared as well as the leaves,
  // since a leaf could survive and still have rebuilt its renderer.
  view->setTree(*tree.replace(*tree.root(), SurfaceTree::Node::makeSplit(split.direction, 0.3, split.left, split.right)));
  std::vector<std::pair<TerminalSplitLeaf*, QWidget*>> after;
  for (const auto& pane : tree) after.emplace_back(view->leafOf(*pane), view->leafOf(*pane)->surfaceView().canvas());
  EXPECT_EQ(after, before);
  // 0.3 of 800 is 240, and the divider's one-point line takes the last column of that, leaving
  // 239.
  EXPECT_EQ(view->leafOf(*tree.surfaceAt(0))->width(), 239);
}

TEST_F(TerminalSplitTreeViewTest, ADoubleClickEqualizesThroughTheLeftMostPaneAndResizesNothing) {
  SurfaceTree tree = sideBySide();
  // Splits the right pane downwards, so the tree reads left | (upper / lower) and the new inner
  // split is the root's right child.
  tree = *tree.insert(pane(), *tree.surfaceAt(1), SplitInsertDirection::down);
  show(tree);
  SplitDivider& inner = *view->dividerAt({{SplitPath::Component::right}});
  const QPointF centre = QRectF(inner.geometry()).center();
  // The four events come in the order Qt delivers for a double click. The first press and release
  // stay in place, so they must not resize anything either.
  mouse(inner, QEvent::MouseButtonPress, centre, Qt::LeftButton);
  mouse(inner, QEvent::MouseButtonRelease, centre, Qt::NoButton);
  mouse(inner, QEvent::MouseButtonDblClick, centre, Qt::LeftButton);
  mouse(inner, QEvent::MouseButtonRelease, centre, Qt::NoButton);
  // The pane asked through is the first one of the split that was clicked, index 1 here, and not
  // the first of the whole tree.
  EXPECT_THAT(equalized, ElementsAre(tree.surfaceAt(1).get()));
  EXPECT_THAT(operations, IsEmpty());
}

TEST_F(TerminalSplitTreeViewTest, AccessibilityReadsThePercentAndStepsTheRatio) {
  show(sideBySide());
  QAccessibleInterface* const element = QAccessible::queryAccessibleInterface(view->dividerAt({}));
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Horizontal split divider"));
  EXPECT_EQ(element->text(QAccessible::Description), QStringLiteral("Drag to resize the left and right panes"));
  EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("50%"));
  element->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
  // One step is 0.025, so 0.5 becomes 0.525. The spoken value has no fraction, and 52.5 reads as
  // 52%.
  EXPECT_EQ(view->tree().root()->asSplit()->ratio, 0.525);
  EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("52%"));
  EXPECT_THAT(resizesFrom(), ElementsAre(0.5));
}

TEST_F(TerminalSplitTreeViewTest, APaneDroppedOnAnotherSendsOneDropOnALaterTurn) {
  const SurfaceTree tree = sideBySide();
  show(tree);
  TerminalSplitLeaf& target = *view->leafOf(*tree.surfaceAt(1));
  // The right pane is 400 wide and 600 high, and points are local to it. At {200, 20} the top edge
  // is nearest, so the highlight covers the upper half, 400 by 300.
  dragInto(target, *tree.surfaceAt(0), {200, 20});
  EXPECT_EQ(target.dropState(), TerminalSplitLeaf::DropState{TerminalSplitDropZone::top});
  EXPECT_EQ(target.highlight(), QRect(0, 0, 400, 300));
  // Dropped 10 points from the right edge with no move event in between: the zone of the drop
  // comes from its own position and replaces the hovered `top`.
  dropOn(target, mime, {390, 300});
  EXPECT_TRUE(target.dropState().isIdle());
  // The leaf turns idle at once, while the operation waits for the queue to run.
  EXPECT_THAT(operations, IsEmpty());
  windows.queue.runUntilIdle();
  ASSERT_THAT(operations, SizeIs(1));
  const Drop& drop = std::get<Drop>(operations[0].value);
  EXPECT_EQ(drop.payload, tree.surfaceAt(0));
  EXPECT_EQ(drop.destination, tree.surfaceAt(1));
  EXPECT_EQ(drop.zone, TerminalSplitDropZone::right);
}

TEST_F(TerminalSplitTreeViewTest, NeitherADropOnItselfNorStartingADragSendsAnything) {
  const SurfaceTree tree = sideBySide();
  show(tree);
  // The first half has no dragging key set, so the leaf can only know its own pane by the
  // identifier in the drag's data.
  TerminalSplitLeaf& own = *view->leafOf(*tree.surfaceAt(0));
  dragInto(own, *tree.surfaceAt(0), {10, 300});
  dropOn(own, mime, {10, 300});

  TerminalSplitLeaf& other = *view->leafOf(*tree.surfaceAt(1));
  dragInto(other, *tree.surfaceAt(1), {10, 300});
  // The key is set after the drag has entered, so the leaf must withdraw a highlight it may
  // already show.
  focus.draggingSurfaceKey.set(tree.surfaceAt(1)->id);
  EXPECT_TRUE(other.isSelfDragging());
  EXPECT_TRUE(other.dropState().isIdle());
  EXPECT_EQ(other.highlight(), std::nullopt);
  dropOn(other, mime, {10, 300});
  // Runs anything the two drops may have queued; without it the empty record would prove nothing,
  // as drops are sent late.
  windows.queue.runUntilIdle();
  EXPECT_THAT(operations, IsEmpty());
}

TEST_F(TerminalSplitTreeViewTest, ADragThatEntersAndLeavesEndsIdle) {
  const SurfaceTree tree = sideBySide();
  show(tree);
  TerminalSplitLeaf& leaf = *view->leafOf(*tree.surfaceAt(1));
  dragInto(leaf, *tree.surfaceAt(0), {390, 300});
  EXPECT_FALSE(leaf.dropState().isIdle());
  QDragLeaveEvent leave;
  QApplication::sendEvent(&leaf, &leave);
  EXPECT_TRUE(leaf.dropState().isIdle());
  EXPECT_EQ(leaf.highlight(), std::nullopt);
}

TEST_F(TerminalSplitTreeViewTest, TheBannerShowsInEverySplitPaneWhileTheWindowBroadcasts) {
  const SurfaceTree tree = sideBySide();
  // The window is opened on the same panes as the view, which ties its broadcasting to the banners
  // checked here.
  const auto controller = windows.open(std::nullopt, tree);
  show(tree);
  // Whether each pane's banner is wanted, and whether it can be seen.
  const auto banners = [&] {
    std::vector<std::pair<bool, bool>> states;
    for (const auto& pane : tree) {
      const BroadcastBannerView& banner = view->leafOf(*pane)->banner();
      states.emplace_back(banner.isShown(), banner.isVisible());
    }
    return states;
  };
  using State = std::pair<bool, bool>;
  EXPECT_THAT(banners(), ElementsAre(State{false, false}, State{false, false}));
  broadcast.setBroadcasting(*controller, true);
  // The wish changes at once but the banner can't be seen yet, so visibility is waited for, up to
  // 5 seconds, both on the way in and on the way out.
  EXPECT_THAT(banners(), ElementsAre(State{true, false}, State{true, false}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return banners()[1] == State{true, true}; }, 5000));
  EXPECT_EQ(view->leafOf(*tree.surfaceAt(0))->banner().accessibleName(), QStringLiteral("Broadcasting input to this pane"));
  broadcast.setBroadcasting(*controller, false);
  EXPECT_FALSE(banners()[0].first);
  ASSERT_TRUE(QTest::qWaitFor([&] { return banners()[1] == State{false, false}; }, 5000));
  EXPECT_EQ(banners()[0], (State{false, false}));
}

// The one-point line of the configured colour falls on its own pixel
// column between the two panes.
TEST_F(TerminalSplitTreeViewTest, TheDividerLineIsOneRedColumnBetweenThePanes) {
  show(sideBySide());
  const QImage image = view->grab().toImage();
  ASSERT_EQ(image.size(), QSize(800, 600));
  // Every seventh row is enough for an unbroken line. The last one sampled is 595, so the bottom
  // row, 599, is checked on its own below.
  for (int y = 0; y < 600; y += 7) {
    ASSERT_EQ(image.pixelColor(399, y), QColor(Qt::red)) << y;
    ASSERT_NE(image.pixelColor(398, y), QColor(Qt::red)) << y;
    ASSERT_NE(image.pixelColor(400, y), QColor(Qt::red)) << y;
  }
  EXPECT_EQ(image.pixelColor(399, 599), QColor(Qt::red));
}

}  // namespace
}  // namespace vorlix::ui
