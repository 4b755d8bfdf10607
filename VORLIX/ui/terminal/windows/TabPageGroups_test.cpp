// Pages moving between frames as tabs, the cascade of a frame, and the
// strip's new-tab button reaching the selected page's controller.

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/LogCapture.h"
#include "base/testing/NotificationRecorder.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/ActionNames.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "terminal/windows/TerminalController.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/kit/TabStrip.h"
#include "ui/terminal/windows/QtWindowSystem.h"
#include "ui/terminal/windows/TabPage.h"
#include "ui/terminal/windows/WindowFrame.h"

namespace vorlix::ui {
namespace {

using ::testing::ElementsAre;

// Moves pages between frames and checks what each frame then holds: the order of its pages, its
// selection, its geometry, and the log lines of refused moves. The fixture starts with two pages
// in one frame and a third in another, and the tests act through the pages and read back through
// the frames. Closed pages and emptied frames go by deferred delete, so a test that expects them
// gone sends those events itself. The last test does without the fixture: it installs objects of
// its own for the whole process and takes them out again before they go.
void freeClosedPages() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A frame of two pages, shown, and a page alone in a frame of its own.
struct TabPageGroupsTest : ::testing::Test {
  TabPageGroupsTest() {
    frame->addPage(*second, TabOrdering::above, *first);
    frame->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
    other->show();
  }
  // Frames a test made on the way, such as the one a removed page gets, are deleted here too. The
  // members are QPointers, so they turn null and nothing is deleted twice.
  ~TabPageGroupsTest() override {
    for (WindowFrame* open : WindowFrame::all()) delete open;
    freeClosedPages();
  }

  // Keeps just the lines about refused adds, so other logging does not disturb the counts. The
  // lines add up over the whole test: three refusals and then one more give 4.
  std::vector<std::string> failures() const {
    std::vector<std::string> lines;
    for (const std::string& line : log.lines()) {
      if (line.find("addTabbedWindow failed") != std::string::npos) lines.push_back(line);
    }
    return lines;
  }

  // Declared first, so it is there before the pages and frames are made and is destroyed after the
  // destructor's clean-up.
  vorlix::testing::LogCapture log;
  TabPage* first = new TabPage;
  TabPage* second = new TabPage;
  TabPage* alone = new TabPage;
  // The frames come after the pages because members are initialised in declaration order and each
  // frame is built around an existing page. QPointer, because a test can empty a frame and so have
  // it deleted.
  QPointer<WindowFrame> frame = new WindowFrame(*first);
  QPointer<WindowFrame> other = new WindowFrame(*alone);
};

TEST_F(TabPageGroupsTest, AnAddedPageMovesIntoTheFrameBesideItsAnchorAndSelectsNothing) {
  // `above` places a page directly after its anchor: from first, second, adding alone above first
  // gives first, alone, second.
  ASSERT_TRUE(first->addTabbedWindow(*alone, TabOrdering::above));
  EXPECT_EQ(alone->windowFrame(), frame);
  EXPECT_EQ(frame->pages(), (std::vector<TabPage*>{first, alone, second}));
  EXPECT_EQ(frame->selectedPage(), first);
  EXPECT_EQ(alone->tabGroup(), &frame->tabGroup());
  // The frame it left had no other page.
  freeClosedPages();
  EXPECT_TRUE(other.isNull());
  EXPECT_THAT(failures(), ::testing::IsEmpty());
}

TEST_F(TabPageGroupsTest, AnAddThatCannotBeMadeIsLoggedAndChangesNothing) {
  struct Case {
    const char* name;
    TabPage* anchor;
    TabPage* page;
  };
  // Closed but not yet deleted, as no deferred delete has run, so the last row can still call it
  // while it has no frame.
  auto* const closed = new TabPage;
  new WindowFrame(*closed);
  closed->close();
  const Case cases[] = {
      {"beside itself", first, first},
      {"already in the frame", first, second},
      {"its anchor's frame closed", closed, alone},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::vector<TabPage*> before = frame->pages();
    WindowFrame* const home = row.page->windowFrame();
    EXPECT_FALSE(row.anchor->addTabbedWindow(*row.page, TabOrdering::above));
    EXPECT_EQ(row.page->windowFrame(), home);
    EXPECT_EQ(frame->pages(), before);
  }
  EXPECT_EQ(failures().size(), 3U);

  // Nothing but the moved page's own tabbing mode stands in the way here.
  alone->setTabbingMode(TabbingMode::disallowed);
  EXPECT_FALSE(first->addTabbedWindow(*alone, TabOrdering::above));
  EXPECT_EQ(alone->windowFrame(), other);
  EXPECT_EQ(failures().size(), 4U);
}

TEST_F(TabPageGroupsTest, ARemovedPageGetsAFrameOfItsOwnWhereTheGroupsWas) {
  const Rect placed{{60, 80}, {640, 420}};
  first->setFrame(placed, true);
  EXPECT_EQ(second->frame(), placed) << "the pages share one frame";
  // Taken in Qt's coordinates before the page leaves, to compare with the geometry of its new
  // frame.
  const QRect geometry = frame->geometry();

  second->removeFromTabGroup();
  WindowFrame* const own = second->windowFrame();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, frame);
  EXPECT_EQ(own->geometry(), geometry);
  EXPECT_TRUE(own->isVisible());
  EXPECT_EQ(own->pages(), std::vector<TabPage*>{second});
  EXPECT_EQ(frame->pages(), std::vector<TabPage*>{first});
  EXPECT_EQ(second->tabGroup(), &own->tabGroup());

  first->removeFromTabGroup();
  EXPECT_EQ(first->windowFrame(), frame) << "a page alone stays where it is";
}

TEST_F(TabPageGroupsTest, ACascadePutsTheTopLeftAtThePointOnItsScreenAndAnswersTheNext) {
  first->setFrame({{50, 50}, {400, 300}}, true);
  // Screen coordinates grow upward, so the top left is the smallest x and the largest y, here (50,
  // 350).
  const Point start{first->frame().minX(), first->frame().maxY()};
  // A zero point only asks for the next place: 22 to the right and 22 down, (72, 328).
  EXPECT_EQ(first->cascadeTopLeftFromPoint({}), (Point{start.x + 22, start.y - 22}));
  EXPECT_EQ(first->frame(), (Rect{{50, 50}, {400, 300}})) << "(0, 0) moves nothing";

  // The top goes to 500, so with a height of 300 the origin's y becomes 200. The answer is again
  // 22 right and 22 down.
  EXPECT_EQ(first->cascadeTopLeftFromPoint({120, 500}), (Point{142, 478}));
  EXPECT_EQ(first->frame(), (Rect{{120, 200}, {400, 300}}));
  // Qt's own coordinates: y grows downward from the primary screen's top.
  const QRect primary = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(frame->frameGeometry().topLeft(), QPoint(primary.x() + 120, primary.y() + primary.height() - 500));

  const Rect visible = toScreenCoordinates(QGuiApplication::primaryScreen()->availableGeometry());
  // The point lies beyond the bottom right corner, so the frame is held at the edges of the
  // visible area. The next point is counted from where the frame ended up, not from the point
  // asked for.
  const Point next = first->cascadeTopLeftFromPoint({visible.maxX() + 500, visible.minY() - 500});
  const Rect kept = first->frame();
  EXPECT_EQ(kept.maxX(), visible.maxX());
  EXPECT_EQ(kept.minY(), visible.minY());
  EXPECT_EQ(next, (Point{kept.minX() + 22, kept.maxY() - 22}));
}

// The window maker of the interface, in brief: a page in a frame of its own.
TerminalWindowView* pageInItsOwnFrame(const std::shared_ptr<TerminalController>& controller, std::string_view) {
  auto* const page = new TabPage;
  page->setController(controller);
  new WindowFrame(*page);
  return page;
}

TEST(TabStripNewTab, TheButtonAsksTheSelectedPagesControllerForATab) {
  QtMainQueue queue;
  QtWindowSystem desktop;
  WindowSystem::install(&desktop);
  TerminalController::installWindowMaker(pageInItsOwnFrame);
  vorlix::testing::TemporaryFolder folder;
  // The shown frame's moves are remembered here, not in the user's defaults.
  Defaults defaults(folder.path() / "defaults", queue);
  TerminalController::installPositionDefaults(&defaults);
  const std::shared_ptr<App> app = vorlix::testing::makeApp(folder, "");
  // Weak, so that the page holds the controller once `made` goes; otherwise the check after
  // closing could not show that the page let it go.
  std::weak_ptr<TerminalController> controller;
  {
    const std::shared_ptr<TerminalController> made = TerminalController::create(app);
    controller = made;
    ASSERT_NE(made->loadWindow(), nullptr);
  }
  auto* const page = dynamic_cast<TabPage*>(controller.lock()->window());
  ASSERT_NE(page, nullptr);
  // Not held here: the pane and its surface must go with the window.
  const std::weak_ptr<SurfaceViewModel> pane = controller.lock()->focusedSurface();
  // Used just as an address, to compare with the notification's sender.
  const SurfaceViewModel* const focused = pane.lock().get();
  ASSERT_NE(focused, nullptr);
  page->windowFrame()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page->windowFrame()));

  vorlix::testing::NotificationRecorder posted({Notifications::newTab});
  QTest::mouseClick(page->windowFrame()->tabStrip().newTabButton(), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !posted.posted().empty(); }));
  ASSERT_EQ(posted.posted().size(), 1U);
  EXPECT_EQ(posted.posted()[0].sender, focused);

  // Closing puts off the delete, so the page and its hold on the controller go on the next line.
  page->close();
  freeClosedPages();
  EXPECT_TRUE(controller.expired());
  // The installed defaults and window system are locals of this test, so they are uninstalled
  // before they go out of scope.
  TerminalController::installWindowMaker(nullptr);
  TerminalController::installPositionDefaults(nullptr);
  WindowSystem::install(nullptr);
  // Posted work may still hold the pane, so it is run before the pane is checked.
  queue.runPosted();
  EXPECT_TRUE(pane.expired());
}

}  // namespace
}  // namespace vorlix::ui
