/*
 * Drives a live view through the values it observes and through Qt key, mouse and focus events,
 * then checks its widgets and the calls a recording delegate took down. A test usually sets up the
 * model and then calls show, which makes the window that the helpers read. Changes to the model
 * are checked straight away, while focus moves are waited for, as they depend on the window being
 * activated. TearDown then releases everything in a fixed order.
 */
#include "ui/terminal/windows/TerminalView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "base/testing/TemporaryFolder.h"
#include "bridge/PaletteSettingOverrides.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "terminal/testing/RecordedTerminalViewDelegate.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/surface/SurfaceView.h"
#include "ui/terminal/palette/CommandPaletteView.h"
#include "ui/terminal/palette/QuickSwitcherView.h"
#include "ui/terminal/palette/TerminalCommandPaletteView.h"
#include "ui/terminal/splits/SplitDivider.h"
#include "ui/terminal/splits/TerminalSplitLeaf.h"
#include "ui/terminal/splits/TerminalSplitTreeView.h"
#include "ui/terminal/windows/DebugBuildWarningView.h"
#include "ui/terminal/windows/ErrorView.h"
#include "ui/terminal/windows/FocusedFolderStrip.h"

namespace vorlix::ui {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// An upper bound: qWaitFor returns as soon as its condition holds, so the full ten seconds pass
// only when a wait fails.
constexpr int wait_ms = 10000;

// Overrides that can lay both the font size and the theme.
struct StoredOverrides final : PaletteSettingOverrides {
  bool defaultFontSizeAvailable() const override { return true; }
  std::optional<double> defaultFontSize() const override { return fontSize; }
  void setDefaultFontSize(std::optional<double> size) override { fontSize = size; }
  bool themeOverrideAvailable() const override { return true; }
  std::optional<std::string> themeOverride() const override { return theme; }
  void setThemeOverride(std::optional<std::string> name) override { theme = std::move(name); }

  // A value with a fraction, so the palette test can see that the argument field opens with "16"
  // and not with the stored number.
  std::optional<double> fontSize = 16.5;
  std::optional<std::string> theme;
};

// A window of a root view over one quiet pane, beside a line edit that can
// take the focus away from it.
class TerminalViewTest : public ::testing::Test {
 protected:
  // The window goes first because the view refers to the app, the model and the delegate. The
  // model and the delegate then let go of their panes, the fixture drops its own, and the work
  // posted meanwhile runs while the app still exists.
  void TearDown() override {
    window.reset();
    model.surfaceTree.set({});
    delegate.surfaces.clear();
    pane.reset();
    queue.runPosted();
  }

  std::shared_ptr<SurfaceViewModel> makePane() const {
    SurfaceConfiguration configuration;
    // cat prints nothing until it gets input, so no shell start-up output disturbs a test.
    configuration.command = "/bin/cat";
    return SurfaceViewModel::create(*app, configuration);
  }

  // The default mode brings no banner, whatever build of the core the tests run with. A second
  // call replaces the window, so pointers taken from the earlier view are dead.
  TerminalView& show(std::int32_t buildMode = NIMBREL_BUILD_MODE_RELEASE_FAST) {
    window = std::make_unique<QWidget>();
    auto* const layout = new QVBoxLayout(window.get());
    view = new TerminalView(TerminalContent{*app, model, delegate, std::nullopt}, nullptr, buildMode);
    layout->addWidget(view);
    layout->addWidget(other = new QLineEdit);
    window->resize(640, 480);
    window->show();
    // A widget gets the keyboard focus only while its window is active, so the focus waits depend
    // on this.
    window->activateWindow();
    return *view;
  }

  bool paneHasFocus() const {
    // Looked up afresh on each call, since the shown pane can change while a test waits.
    SurfaceView* const shown = view->shownSurfaceView();
    return shown != nullptr && shown->hasFocus();
  }
  void focusOther() const {
    other->setFocus();
    // A failed ASSERT returns from this helper alone; the test carries on with the failure
    // recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }, wait_ms));
  }

  // Order matters: the app is made from the folder and the panes from the app, and as members go
  // in reverse, the queue and the folder outlive both.
  QtMainQueue queue;
  testing::TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> pane = makePane();
  TerminalViewModel model;
  testing::RecordedTerminalViewDelegate delegate;
  std::unique_ptr<QWidget> window;
  TerminalView* view = nullptr;
  QLineEdit* other = nullptr;
};

TEST_F(TerminalViewTest, TheQuickSwitcherOpensBelowAGapListsThePanesFolderAndHandsTheFocusBackOnEscape) {
  testing::writeFile(folder.path() / "visible-file", "x");
  testing::writeFile(folder.path() / ".hidden-file", "x");
  pane->pwd.set(folder.path().string());
  model.surfaceTree.set(SurfaceTree(pane));
  show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return paneHasFocus(); }, wait_ms));
  QuickSwitcherView* switcher = nullptr;
  for (QWidget* widget : view->findChildren<QWidget*>(QString::fromLatin1(QuickSwitcherView::widgetName))) {
    if (auto* const found = dynamic_cast<QuickSwitcherView*>(widget)) switcher = found;
  }
  ASSERT_NE(switcher, nullptr);
  EXPECT_EQ(switcher->palette(), nullptr);

  model.quickSwitcherIsShowing.set(true);
  CommandPaletteView* const palette = switcher->palette();
  ASSERT_NE(palette, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return palette->queryField()->hasFocus(); }, wait_ms));
  std::vector<std::string> files;
  for (const CommandOption& option : palette->model().list()) {
    if (option.badge() == "File") files.push_back(option.title());
  }
  EXPECT_THAT(files, Contains("visible-file"));
  EXPECT_THAT(files, ::testing::Not(Contains(".hidden-file")));
  // mapTo turns the palette's top edge into the view's coordinates; two pixels of slack absorb
  // rounding of the share.
  EXPECT_NEAR(palette->mapTo(view, QPoint()).y(), view->height() * QuickSwitcherView::topGapShare, 2);

  QTest::keyClick(palette->queryField(), Qt::Key_Escape);
  EXPECT_FALSE(model.quickSwitcherIsShowing.get());
  EXPECT_EQ(switcher->palette(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return paneHasFocus(); }, wait_ms));
}

TEST_F(TerminalViewTest, TheCommandPaletteListsTheTerminalCommandsOffersTheAgentSentencesAndHandsTheFocusBack) {
  model.surfaceTree.set(SurfaceTree(pane));
  show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return paneHasFocus(); }, wait_ms));
  TerminalCommandPaletteView* host = nullptr;
  for (QWidget* widget : view->findChildren<QWidget*>(QString::fromLatin1(TerminalCommandPaletteView::widgetName))) {
    if (auto* const found = dynamic_cast<TerminalCommandPaletteView*>(widget)) host = found;
  }
  ASSERT_NE(host, nullptr);
  // Reads the list anew on each call, because typing filters it and reopening takes it again. The
  // palette must be open, as the pointer is followed unchecked.
  const auto titles = [&] {
    std::vector<std::string> shown;
    for (const CommandOption& option : host->palette()->model().list()) shown.push_back(option.title());
    return shown;
  };

  model.commandPaletteIsShowing.set(true);
  ASSERT_NE(host->palette(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->palette()->queryField()->hasFocus(); }, wait_ms));
  EXPECT_NEAR(host->palette()->mapTo(view, QPoint()).y(), view->height() * TerminalCommandPaletteView::topGapShare, 2);
  EXPECT_THAT(titles(), Contains("GitHub: Sign in with Token"));
  EXPECT_THAT(titles(), Contains("Set Tab Title"));
  // Neither override can be laid yet.
  EXPECT_THAT(titles(), ::testing::Not(Contains("Set Default Font Size")));
  EXPECT_THAT(titles(), ::testing::Not(Contains("Set Theme")));

  QTest::keyClicks(host->palette()->queryField(), QStringLiteral("ls"));
  EXPECT_THAT(titles(), ::testing::Not(Contains(::testing::StartsWith("Ask the agent"))));
  host->palette()->queryField()->clear();
  QTest::keyClicks(host->palette()->queryField(), QStringLiteral("how do I undo a commit"));
  EXPECT_THAT(titles(), Contains("Ask the agent: how do I undo a commit"));

  QTest::keyClick(host->palette()->queryField(), Qt::Key_Escape);
  EXPECT_FALSE(model.commandPaletteIsShowing.get());
  EXPECT_EQ(host->palette(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return paneHasFocus(); }, wait_ms));

  // Reopened, the list is taken again, from overrides that can lay both.
  StoredOverrides overrides;
  host->setSettingOverrides(overrides);
  model.commandPaletteIsShowing.set(true);
  EXPECT_THAT(titles(), Contains("Set Theme"));
  QTest::keyClicks(host->palette()->queryField(), QStringLiteral("set default font size"));
  // Set Default Font Size needs a value, so Return opens its argument field rather than closing
  // the palette.
  QTest::keyClick(host->palette()->queryField(), Qt::Key_Return);
  QLineEdit* const argument = host->palette()->argumentField();
  EXPECT_EQ(argument->text(), QStringLiteral("16"));
  argument->clear();
  // The spaces around the number check that the input is trimmed before it is read as 14.5.
  QTest::keyClicks(argument, QStringLiteral(" 14.5 "));
  QTest::keyClick(argument, Qt::Key_Return);
  EXPECT_EQ(overrides.fontSize, 14.5);
  EXPECT_FALSE(model.commandPaletteIsShowing.get());
}

TEST_F(TerminalViewTest, ShowsOnlyLoadingBeforeTheCoreIsReadyAndOnlyTheErrorViewWhenItFailed) {
  // With a pane already in the tree, the counts of zero below come from readiness and not from an
  // empty tree.
  model.surfaceTree.set(SurfaceTree(pane));
  app->readiness.set(App::Readiness::loading);
  show();
  const auto* const loading = qobject_cast<QLabel*>(&view->currentPage());
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->text(), QStringLiteral("Loading"));
  EXPECT_EQ(view->surfaceViewCount(), 0U);

  app->readiness.set(App::Readiness::error);
  const auto* const error = dynamic_cast<ErrorView*>(&view->currentPage());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->headline().text(), QStringLiteral("Oh, no. 😭"));
  EXPECT_EQ(error->message().text(), QStringLiteral("Something went fatally wrong.\nCheck the logs and restart VORLIX."));
  EXPECT_TRUE(error->isVisible());
  EXPECT_EQ(view->surfaceViewCount(), 0U);

  app->readiness.set(App::Readiness::ready);
  // No new tree is set: readiness alone makes the view build the pane.
  ASSERT_NE(view->shownSurfaceView(), nullptr);
  EXPECT_EQ(view->shownSurfaceView()->model(), pane);
  EXPECT_FALSE(error->isVisible());
}

TEST_F(TerminalViewTest, DebugAndSafeBuildsOfTheCoreShowTheBannerAboveTheStripAndItsClickExplains) {
  for (const auto& [mode, banner] : std::vector<std::pair<std::int32_t, bool>>{
           {NIMBREL_BUILD_MODE_DEBUG, true},
           {NIMBREL_BUILD_MODE_RELEASE_SAFE, true},
           {NIMBREL_BUILD_MODE_RELEASE_FAST, false},
           {NIMBREL_BUILD_MODE_RELEASE_SMALL, false},
       }) {
    // Each round gets a window of its own, as the mode is read only while the view is built.
    show(mode);
    DebugBuildWarningView* const warning = view->debugBuildWarning();
    ASSERT_EQ(warning != nullptr, banner) << mode;
    if (!banner) continue;
    EXPECT_EQ(warning->text().text(),
              QStringLiteral("You're running a debug build of VORLIX! Performance will be degraded."));
    EXPECT_LT(warning->mapTo(view, QPoint()).y(), view->folderStripSlot().mapTo(view, QPoint()).y());
    EXPECT_EQ(warning->popover(), nullptr);
    QTest::mouseClick(warning, Qt::LeftButton);
    ASSERT_NE(warning->popover(), nullptr);
    auto* const popover = qobject_cast<QLabel*>(warning->popover());
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->text(), QStringLiteral("Debug builds of VORLIX are very slow and you may experience\n"
                                              "performance problems. Debug builds are only recommended during\n"
                                              "development."));
    EXPECT_TRUE(popover->isVisible());
    popover->close();
  }
}

TEST_F(TerminalViewTest, ABackgroundTabBuildsNoPaneAndShowingItAgainTakesNoFocus) {
  model.surfaceTree.set(SurfaceTree(pane));
  model.isFrontTab.set(false);
  show();
  EXPECT_EQ(view->surfaceViewCount(), 0U);
  EXPECT_EQ(view->shownSurfaceView(), nullptr);

  // Its first time in front, the tab's pane takes the focus.
  model.isFrontTab.set(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return paneHasFocus(); }, wait_ms));
  // Kept to show later that the tab's return finds the same widget, not a rebuilt one.
  SurfaceView* const first = view->shownSurfaceView();
  EXPECT_THAT(delegate.calls, Contains("focused"));
  EXPECT_THAT(delegate.surfaces, ElementsAre(pane));

  model.isFrontTab.set(false);
  EXPECT_EQ(view->shownSurfaceView(), nullptr);
  focusOther();
  model.isFrontTab.set(true);
  // Lets a focus request that should not have been made take effect; without it the last check
  // could pass too early.
  QApplication::processEvents();
  EXPECT_EQ(view->shownSurfaceView(), first);
  EXPECT_EQ(view->surfaceViewCount(), 1U);
  EXPECT_TRUE(other->hasFocus());
}

TEST_F(TerminalViewTest, TheFocusedPanesFolderAndCellSizeReachTheControllerAndOutliveTheFocus) {
  const std::shared_ptr<SurfaceViewModel> second = makePane();
  model.surfaceTree.set(*SurfaceTree(pane).insert(second, *pane, SplitInsertDirection::right));
  show();
  // No pane had the focus yet: the first is shown, and no overlay.
  EXPECT_EQ(view->shownSurfaceView()->model(), pane);
  EXPECT_FALSE(view->commandPaletteSlot().isVisibleTo(view));
  ASSERT_TRUE(QTest::qWaitFor([&] { return paneHasFocus(); }, wait_ms));
  EXPECT_TRUE(view->commandPaletteSlot().isVisibleTo(view));
  EXPECT_TRUE(view->quickSwitcherSlot().isVisibleTo(view));

  delegate.calls.clear();
  pane->pwd.set("/tmp/a b");
  pane->cellSize.set(Size{9, 18});
  focusOther();
  // The folder is reported as a file URL, so the space in "/tmp/a b" becomes %20.
  EXPECT_THAT(delegate.calls, Contains("pwd file:///tmp/a%20b"));
  EXPECT_THAT(delegate.calls, Contains("cell 9x18"));
  // focusedPaneIs clears the folder first and the cell size after it, so this being the last call
  // shows that a cleared cell size leaves no call of its own.
  EXPECT_EQ(delegate.calls.back(), "pwd none");
  EXPECT_EQ(view->state().lastPwd(), "/tmp/a b");
  EXPECT_EQ(view->state().lastFocusedSurface(), pane);
  EXPECT_TRUE(view->commandPaletteSlot().isVisibleTo(view));

  // The shown pane leaves the tree: its widget goes, the other's shows.
  model.surfaceTree.set(SurfaceTree(second));
  EXPECT_EQ(view->shownSurfaceView()->model(), second);
  EXPECT_EQ(view->surfaceViewCount(), 1U);
}

// Both panes show at once, each its half, and the divider between them
// hands its drag to the window's controller without changing the tree.
TEST_F(TerminalViewTest, ASplitShowsItsPanesSideBySideAndADividerDragGoesToTheController) {
  const std::shared_ptr<SurfaceViewModel> second = makePane();
  const SurfaceTree tree = *SurfaceTree(pane).insert(second, *pane, SplitInsertDirection::right);
  model.surfaceTree.set(tree);
  show();
  TerminalSplitTreeView* const split = view->splitTreeView();
  ASSERT_NE(split, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  const TerminalSplitLeaf* const left = split->leafOf(*pane);
  const TerminalSplitLeaf* const right = split->leafOf(*second);
  ASSERT_TRUE(left != nullptr && right != nullptr);
  EXPECT_TRUE(left->isVisibleTo(view) && right->isVisibleTo(view));
  EXPECT_EQ(left->geometry().top(), right->geometry().top());
  EXPECT_LE(left->geometry().right(), right->geometry().left());
  EXPECT_NEAR(left->width(), right->width(), 2);
  EXPECT_EQ(view->surfaceViewCount(), 2U);

  // The empty path stands for the root split, the only one in a tree of two panes.
  SplitDivider& divider = *split->dividerAt({});
  const QPoint middle = divider.geometry().center();
  // Takes a position in the tree view and maps it at each event, because the divider may move
  // during the drag. `buttons` is what is still held after the event, hence none on release.
  const auto mouse = [&divider](QEvent::Type type, QPoint inTree, Qt::MouseButtons buttons) {
    const QPointF local = divider.mapFrom(divider.parentWidget(), QPointF(inTree));
    QMouseEvent event(type, local, divider.mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&divider, &event);
  };
  mouse(QEvent::MouseButtonPress, middle, Qt::LeftButton);
  mouse(QEvent::MouseMove, middle + QPoint(split->width() / 10, 0), Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, middle + QPoint(split->width() / 10, 0), Qt::NoButton);
  ASSERT_FALSE(delegate.calls.empty());
  // The split starts at 0.5 and the drag goes a tenth of the width to the right, so the ratio
  // lands near 0.6. Whole pixels cost a little: with a width of 622 the move is 62, giving about
  // 0.5997.
  EXPECT_THAT(delegate.calls.back(), ::testing::MatchesRegex("resize 0\\.(59|60)[0-9]"));
  // The view only asks; changing the tree is left to the controller, and the recording delegate
  // does not do it.
  EXPECT_EQ(model.surfaceTree.get(), tree);
}

// The strip takes no room until there is a folder or a pane; then it shows
// the focused pane's folder, which stays when the focus leaves.
TEST_F(TerminalViewTest, TheFolderStripShowsOnlyWithAFolderOrAPaneAndKeepsTheLastFolder) {
  model.surfaceTree.set({});
  show();
  app->readiness.set(App::Readiness::ready);
  EXPECT_FALSE(view->folderStrip().isVisibleTo(view));
  EXPECT_EQ(view->folderStripSlot().sizeHint().height(), 0);

  // No pane had the focus: the strip targets the first.
  model.surfaceTree.set(SurfaceTree(pane));
  const FocusedFolderStrip& strip = view->folderStrip();
  EXPECT_TRUE(strip.isVisibleTo(view));
  ASSERT_TRUE(strip.model());
  EXPECT_EQ(strip.model()->inputs().target, pane);
  // A pane without a folder still brings the strip out, with its menu button but no label.
  EXPECT_FALSE(strip.folderLabel().isVisibleTo(view));
  EXPECT_TRUE(strip.paneMenuButton().isVisibleTo(view));

  // Focus is given by hand: the area already counted as shown while its tree was empty, so the
  // pane that came later did not take it.
  view->shownSurfaceView()->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return paneHasFocus(); }, wait_ms));
  pane->pwd.set("/tmp");
  EXPECT_TRUE(strip.folderLabel().isVisibleTo(view));
  EXPECT_EQ(strip.folderLabel().toolTip(), QStringLiteral("/tmp"));
  focusOther();
  EXPECT_EQ(strip.model()->displayPath(), "/tmp");
  EXPECT_LT(strip.mapTo(view, QPoint()).y(), view->shownSurfaceView()->mapTo(view, QPoint()).y());
}

}  // namespace
}  // namespace vorlix::ui
