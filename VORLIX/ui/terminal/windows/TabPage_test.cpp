/*
 * Checks a page from its controller's side: what it passes on to its frame, when it counts as key
 * or seen, what observers hear, and in what order things are freed. The fixture puts two pages in
 * one shown frame with the first selected, so a setting made through one page can be read back
 * through the other. The content and focus tests build their own queue, app and controller
 * instead. Activation and focus arrive through the event loop, so the tests wait for them before
 * checking.
 */
#include "ui/terminal/windows/TabPage.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <map>

#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "terminal/windows/TerminalViewModel.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/kit/TabStrip.h"
#include "ui/surface/SurfaceView.h"
#include "ui/terminal/windows/QtWindowSystem.h"
#include "ui/terminal/windows/TerminalViewContainer.h"
#include "ui/terminal/windows/WindowFrame.h"

namespace vorlix::ui {
namespace {

struct TabPageTest : ::testing::Test {
  TabPageTest() {
    frame.addPage(*second, TabOrdering::above, *page);
    frame.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
  }

  TabPage* page = new TabPage;
  TabPage* second = new TabPage;
  WindowFrame frame{*page};
};

TEST_F(TabPageTest, ItsLevelAndDecorationsAreItsFramesAndTheFrameStaysShown) {
  EXPECT_EQ(page->level(), WindowLevel::normal);
  EXPECT_TRUE(page->isDecorated());
  page->setLevel(WindowLevel::floating);
  EXPECT_TRUE(frame.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // Set through one page and read through the other: the level belongs to the frame they share.
  EXPECT_EQ(second->level(), WindowLevel::floating);
  page->setDecorated(false);
  EXPECT_TRUE(frame.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_FALSE(second->isDecorated());
  // In Qt, setWindowFlags hides a widget, so this catches a change of level or decorations that
  // leaves the frame hidden.
  EXPECT_TRUE(frame.isVisible());
  page->setLevel(WindowLevel::normal);
  page->setDecorated(true);
  EXPECT_EQ(page->level(), WindowLevel::normal);
  EXPECT_TRUE(page->isDecorated());
  EXPECT_TRUE(frame.isVisible());
}

TEST_F(TabPageTest, ItsFrameIsInScreenCoordinatesAndItsContentSizeLeavesOutTheTabRow) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  const Rect wanted{{40, 30}, {500, 320}};
  page->setFrame(wanted, true);
  EXPECT_EQ(page->frame(), wanted);
  EXPECT_EQ(second->frame(), wanted);
  // With a primary screen 1080 high starting at 0, the Qt top is 1080 - (30 + 320) = 730.
  EXPECT_EQ(frame.frameGeometry(), toQtCoordinates(wanted));
  // The origin is the bottom left corner: the frame's bottom is 30 above the
  // primary screen's.
  EXPECT_EQ(frame.frameGeometry().bottom() + 1, QGuiApplication::primaryScreen()->geometry().bottom() + 1 - 30);

  page->setContentSize({600, 400});
  // Lets the layout settle before the sizes are read.
  QCoreApplication::processEvents();
  EXPECT_EQ(page->contentSize(), (Size{600, 400}));
  EXPECT_EQ(frame.findChild<QStackedWidget*>()->size(), QSize(600, 400));
  // The frame is taller than the content by exactly the title bar's height.
  EXPECT_EQ(frame.height(), 400 + titlebarView(frame)->height());

  page->center();
  const QRect centred = frame.frameGeometry();
  EXPECT_EQ(centred.center().x(), available.center().x());
  // Centred across, but set higher than the middle: the gap above is smaller than the gap below.
  EXPECT_LT(centred.top() - available.top(), available.bottom() - centred.bottom());
  EXPECT_EQ(page->screen(), screenOf(*QGuiApplication::primaryScreen()));
}

TEST_F(TabPageTest, OnlyTheSelectedPageOfTheActiveFrameIsKeyAndSeen) {
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  EXPECT_TRUE(page->isKey());
  EXPECT_TRUE(page->isMain());
  EXPECT_TRUE(page->isOcclusionVisible());
  EXPECT_FALSE(second->isKey());
  EXPECT_FALSE(second->isOcclusionVisible());
  // An unselected tab still counts as visible while its frame is shown; being seen is what
  // isOcclusionVisible tells.
  EXPECT_TRUE(second->isVisible());
  second->makeKey();
  EXPECT_TRUE(second->isKey());
  EXPECT_FALSE(page->isOcclusionVisible());
  frame.showMinimized();
  QCoreApplication::processEvents();
  EXPECT_TRUE(second->isMiniaturized());
  // A minimized frame hides even its selected page.
  EXPECT_FALSE(second->isOcclusionVisible());
  second->deminiaturize();
  EXPECT_FALSE(second->isMiniaturized());
}

// What the window-system's observers hear: a page selected in the active
// frame becomes key, and a closing page says so before its delegate hears.
TEST_F(TabPageTest, SelectingAPageOfTheActiveFrameAndClosingOneArePosted) {
  std::vector<std::pair<std::string, const void*>> heard;
  // The handlers write into `heard` by reference, so both tokens are removed before the test ends.
  const auto listen = [&](std::string_view name) {
    return NotificationCenter::shared().addObserver(
        name, nullptr, [&](const Notification& notice) { heard.emplace_back(notice.name, notice.sender); });
  };
  const ObserverToken key = listen(WindowSystem::windowDidBecomeKey);
  const ObserverToken closing = listen(WindowSystem::windowWillClose);
  // Starts with the second page selected in an active frame, then clears the list, so that what
  // led up to it is not counted.
  second->makeKey();
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  heard.clear();
  page->makeKey();
  // The page is key already, so this second call posts nothing.
  page->makeKey();
  second->close();
  NotificationCenter::shared().removeObserver(key);
  NotificationCenter::shared().removeObserver(closing);
  // The sender is compared as a bare address. TabPage has several bases, so the page is first cast
  // to PlatformWindow, whose part of the object may lie at another address than the page itself.
  const std::vector<std::pair<std::string, const void*>> expected{
      {std::string(WindowSystem::windowDidBecomeKey), nullptr},
      {std::string(WindowSystem::windowWillClose), static_cast<const PlatformWindow*>(second)}};
  EXPECT_EQ(heard, expected);
}

TEST_F(TabPageTest, TheFrameBecomingActiveMakesItsSelectedPageKeyForTheObservers) {
  WindowFrame other{*new TabPage};
  other.show();
  other.activateWindow();
  // The other frame must be active before the observer is added: then its own activation is not
  // counted, and activating the fixture's frame is a real change.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  int heard = 0;
  const ObserverToken key = NotificationCenter::shared().addObserver(
      WindowSystem::windowDidBecomeKey, nullptr, [&](const Notification&) { ++heard; });
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  NotificationCenter::shared().removeObserver(key);
  EXPECT_EQ(heard, 1);
}

TEST_F(TabPageTest, ItsTitleIsItsTabsAndItsFullscreenWindowIsItsFrame) {
  second->setTitle("two");
  const std::vector<TabButton*> tabs = frame.tabStrip().tabButtons();
  ASSERT_EQ(tabs.size(), 2U);
  EXPECT_EQ(tabs[1]->titleLabel()->text(), QStringLiteral("two"));
  EXPECT_EQ(second->title(), "two");
  const std::shared_ptr<FullscreenWindow> fullscreen = second->fullscreenWindow();
  ASSERT_NE(fullscreen, nullptr);
  // The fullscreen window carries the id of the page that was asked, even though that page is not
  // selected, and the tab group of the frame.
  EXPECT_EQ(fullscreen->id(), second->id());
  EXPECT_EQ(fullscreen->tabGroup(), &frame.tabGroup());
  EXPECT_EQ(second->tabGroup(), &frame.tabGroup());
}

// The strip shows the tabs in their new order; a page of another frame
// does not move.
TEST_F(TabPageTest, AMovedPageTakesItsNewPlaceInTheStrip) {
  // The page that moves is not the selected one, so the test also shows that a move leaves the
  // selection alone.
  frame.selectPage(*second);
  ASSERT_TRUE(second->moveTabbedWindow(*page, TabOrdering::above));
  EXPECT_EQ(frame.tabGroup().windows(), (std::vector<WindowId>{second->id(), page->id()}));
  const std::vector<TabButton*> tabs = frame.tabStrip().tabButtons();
  ASSERT_EQ(tabs.size(), 2U);
  EXPECT_EQ(tabs[0]->window(), second->id());
  EXPECT_EQ(frame.selectedPage(), second);

  TabPage* const elsewhere = new TabPage;
  const WindowFrame other{*elsewhere};
  EXPECT_FALSE(page->moveTabbedWindow(*elsewhere, TabOrdering::above));
  EXPECT_EQ(frame.tabGroup().windows().size(), 2U);
}

// A controller that, as it goes, notes whether the content observing it has
// gone first.
struct ContentWatchingController final : TerminalViewModel, TerminalViewDelegate, TerminalWindowDelegate {
  explicit ContentWatchingController(bool& contentWentFirst) : content_went_first(contentWentFirst) {}
  // Runs before the members are destroyed, so `content` can still be read; it is null if the
  // widget has been deleted by then. The answer goes to the test's own variable, as the controller
  // is gone when the test looks.
  ~ContentWatchingController() override { content_went_first = content.isNull(); }

  void focusedSurfaceDidChange(std::shared_ptr<SurfaceViewModel>) override {}
  void pwdDidChange(std::optional<std::string>) override {}
  void cellSizeDidChange(Size) override {}
  void performBindingAction(std::string, std::shared_ptr<SurfaceViewModel>) override {}
  bool windowShouldClose() override { return true; }
  void windowWillClose() override {}

  QPointer<QWidget> content;
  bool& content_went_first;
};

TEST(TabPageContent, GoesBeforeTheControllerItObserves) {
  QtMainQueue queue;
  vorlix::testing::TemporaryFolder folder;
  const std::shared_ptr<App> app = vorlix::testing::makeApp(folder, "");
  bool content_went_first = false;
  auto* const page = new TabPage;
  const QPointer<WindowFrame> frame = new WindowFrame(*page);
  auto controller = std::make_shared<ContentWatchingController>(content_went_first);
  page->setContent({*app, *controller, *controller, std::nullopt});
  controller->content = page->content();
  ASSERT_FALSE(controller->content.isNull());
  // Moved in, so the page has the only strong hold the test gives out, and the controller goes
  // when the page does.
  page->setController(std::move(controller));
  page->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame.isNull());
  EXPECT_TRUE(content_went_first);
  // Runs what was posted along the way while the app and the queue are still there.
  queue.runPosted();
}

// The pane has its window's keyboard focus only while its view holds it.
TEST(TabPageFocus, APaneIsFirstResponderWhileItsViewHasTheFocus) {
  QtMainQueue queue;
  vorlix::testing::TemporaryFolder folder;
  const std::shared_ptr<App> app = vorlix::testing::makeApp(folder, "");
  bool unused = false;
  auto controller = std::make_shared<ContentWatchingController>(unused);
  std::shared_ptr<SurfaceViewModel> pane = SurfaceViewModel::create(*app);
  controller->surfaceTree.set(SurfaceTree(pane));
  auto* const page = new TabPage;
  {
    // In a scope of its own, so the frame is gone before the tree is emptied and the pane let go.
    WindowFrame frame(*page);
    page->setContent({*app, *controller, *controller, std::nullopt});
    // Another widget of the same frame: the focus leaves the pane while the window stays active,
    // so an active window alone is not enough to pass.
    auto* const elsewhere = new QLineEdit(&frame);
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    SurfaceView* const view = surfaceViewOf(*page, *pane);
    ASSERT_NE(view, nullptr);
    view->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->isFirstResponder(*pane); }));
    elsewhere->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page->isFirstResponder(*pane); }));
  }
  // The tree holds the pane as well as the local pointer does, so both let go before the posted
  // work is run.
  controller->surfaceTree.set(SurfaceTree());
  pane.reset();
  queue.runPosted();
}

TEST_F(TabPageTest, TheSelectedPagesFolderIsTheFramesAndEachTooltipIsItsTabs) {
  page->setRepresentedPath("/tmp");
  second->setRepresentedPath("/srv");
  page->setTabToolTip("Atlas — ~/src");
  second->makeKey();
  // Each page's folder was set before this switch and is kept with the page, so the frame shows
  // /srv now and /tmp once the first page is selected again.
  EXPECT_EQ(frame.windowFilePath().toStdString(), "/srv");
  page->makeKey();
  EXPECT_EQ(frame.windowFilePath().toStdString(), "/tmp");
  // Keyed by window id, so the check does not depend on the order of the strip.
  std::map<WindowId, std::string> tooltips;
  for (const TabButton* const button : frame.tabStrip().tabButtons()) tooltips[button->window()] = button->toolTip().toStdString();
  EXPECT_EQ(tooltips[page->id()], "Atlas — ~/src");
  // No tooltip was set for this page, so its tab has an empty one and not its neighbour's.
  EXPECT_EQ(tooltips[second->id()], "");
}

}  // namespace
}  // namespace vorlix::ui
