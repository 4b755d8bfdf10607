#include "ui/terminal/windows/WindowFrame.h"

#include <QtGui/QCloseEvent>
#include <QtTest/QSpontaneKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/kit/TabStrip.h"
#include "ui/terminal/windows/TabPage.h"

namespace vorlix::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A page's controller: answers the close question as told, and writes what
// it was asked into the shared log, and how its page's visibility changed
// into another.
struct RecordingController final : TerminalWindowDelegate {
  RecordingController(std::string name, std::vector<std::string>& log, std::vector<std::string>& occlusions)
      : name(std::move(name)), log(log), occlusions(occlusions) {}

  bool windowShouldClose() override {
    log.push_back(name + "?");
    return closes;
  }
  void windowWillClose() override { log.push_back(name + " closes"); }
  void windowDidChangeOcclusionState() override {
    occlusions.push_back(name + (page != nullptr && page->isOcclusionVisible() ? " shown" : " hidden"));
  }

  std::string name;
  std::vector<std::string>& log;
  std::vector<std::string>& occlusions;
  const TabPage* page = nullptr;
  bool closes = true;
};

struct WindowFrameTest : ::testing::Test {
  WindowFrameTest() {
    for (const char* name : {"a", "b", "c"}) {
      auto controller = std::make_shared<RecordingController>(name, log, occlusions);
      controllers.push_back(controller);
      auto* page = new TabPage;
      controller->page = page;
      page->setController(controller);
      page->setTitle(std::string("Title ") + name);
      pages.push_back(page);
    }
    frame = new WindowFrame(*pages[0]);
    frame->addPage(*pages[1], TabOrdering::above, *pages[0]);
    frame->addPage(*pages[2], TabOrdering::above, *pages[1]);
    frame->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
  }
  ~WindowFrameTest() override {
    delete frame;
    freeClosed();
  }

  static void freeClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  std::vector<std::string> tabTitles() const {
    std::vector<std::string> titles;
    for (const TabButton* button : frame->tabStrip().tabButtons()) {
      titles.push_back(button->titleLabel()->text().toStdString() + (button->isChecked() ? "*" : ""));
    }
    return titles;
  }

  // What the window manager's close button sends the frame.
  void closeFromTheWindowSystem() {
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::sendEvent(frame->windowHandle(), &event);
  }

  std::vector<std::string> log;
  std::vector<std::string> occlusions;
  std::vector<std::weak_ptr<RecordingController>> controllers;
  std::vector<TabPage*> pages;
  QPointer<WindowFrame> frame;
};

TEST_F(WindowFrameTest, PagesAreTabsInGroupOrderAndAClickOnATabShowsItsPage) {
  auto* const before = new TabPage;
  before->setTitle("Title z");
  ASSERT_TRUE(frame->addPage(*before, TabOrdering::below, *pages[0]));
  EXPECT_EQ(frame->pages(), (std::vector<TabPage*>{before, pages[0], pages[1], pages[2]}));
  EXPECT_THAT(tabTitles(), ElementsAre("Title z", "Title a*", "Title b", "Title c"));
  EXPECT_FALSE(frame->addPage(*before, TabOrdering::above, *pages[2])) << "already a tab of this frame";

  // The strip grows for the new tab.
  QCoreApplication::processEvents();
  QTest::mouseClick(frame->tabStrip().tabButtons()[2], Qt::LeftButton);
  EXPECT_EQ(frame->selectedPage(), pages[1]);
  EXPECT_EQ(frame->findChild<QStackedWidget*>()->currentWidget(), pages[1]);
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Title b"));
  pages[1]->setTitle("Renamed");
  EXPECT_THAT(tabTitles(), ElementsAre("Title z", "Title a", "Renamed*", "Title c"));
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Renamed"));
}

TEST_F(WindowFrameTest, APageMovedToAnotherFrameLeavesItsOwnWhichClosesWithItsLastPage) {
  auto* const alone = new TabPage;
  const QPointer<WindowFrame> other = new WindowFrame(*alone);
  other->show();
  ASSERT_TRUE(frame->addPage(*alone, TabOrdering::above, *pages[2]));
  EXPECT_EQ(alone->windowFrame(), frame);
  EXPECT_FALSE(other->isVisible());
  EXPECT_THAT(WindowFrame::all(), ElementsAre(frame.data()));
  freeClosed();
  EXPECT_TRUE(other.isNull());
  EXPECT_FALSE(frame->addPage(*pages[0], TabOrdering::above, TabPage())) << "an anchor of no frame";
}

TEST_F(WindowFrameTest, TheWindowSystemsCloseAsksEveryPageAndTheFrameGoesWithTheLastOne) {
  controllers[1].lock()->closes = false;
  closeFromTheWindowSystem();
  EXPECT_THAT(log, ElementsAre("a?", "a closes", "b?", "c?", "c closes"));
  EXPECT_EQ(frame->pages(), (std::vector<TabPage*>{pages[1]}));
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->selectedPage(), pages[1]);
  EXPECT_THAT(tabTitles(), ElementsAre("Title b*"));
  // The pages closed own their controllers until they are freed.
  EXPECT_FALSE(controllers[0].expired());
  freeClosed();
  EXPECT_TRUE(controllers[0].expired());
  EXPECT_TRUE(controllers[2].expired());

  log.clear();
  controllers[1].lock()->closes = true;
  QTest::mouseClick(frame->tabStrip().tabButtons()[0]->closeButton(), Qt::LeftButton);
  EXPECT_THAT(log, ElementsAre("b?", "b closes"));
  EXPECT_FALSE(frame->isVisible());
  EXPECT_THAT(WindowFrame::all(), IsEmpty());
  freeClosed();
  EXPECT_TRUE(frame.isNull());
  EXPECT_TRUE(controllers[1].expired());
}

TEST_F(WindowFrameTest, APageReportsEachChangeOfWhatCanBeSeenOfIt) {
  EXPECT_THAT(occlusions, IsEmpty()) << "pages never seen count as shown";
  ASSERT_TRUE(frame->selectPage(*pages[1]));
  EXPECT_THAT(occlusions, ElementsAre("a hidden"));
  ASSERT_TRUE(frame->selectPage(*pages[0]));
  EXPECT_THAT(occlusions, ElementsAre("a hidden", "a shown", "b hidden"));
  occlusions.clear();
  frame->showMinimized();
  QCoreApplication::processEvents();
  frame->showNormal();
  QCoreApplication::processEvents();
  EXPECT_THAT(occlusions, ElementsAre("a hidden", "a shown"));
  occlusions.clear();
  frame->hide();
  EXPECT_THAT(occlusions, ElementsAre("a hidden"));
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  EXPECT_THAT(occlusions, ElementsAre("a hidden", "a shown"));
}

// Hides its view while its page is hidden, as a terminal's controller
// hides its panes.
struct HidingController final : TerminalWindowDelegate {
  bool windowShouldClose() override { return true; }
  void windowWillClose() override {}
  void windowDidChangeOcclusionState() override { view->setVisible(page->isOcclusionVisible()); }

  TabPage* page = nullptr;
  QWidget* view = nullptr;
};

// Pages out of sight keep their updates off, so that a switch walks the two
// pages switched alone; a page that leaves the frame takes them back.
TEST_F(WindowFrameTest, OnlyTheSelectedPageTakesUpdates) {
  ASSERT_TRUE(frame->selectPage(*pages[1]));
  ASSERT_TRUE(frame->selectPage(*pages[2]));
  EXPECT_FALSE(pages[0]->updatesEnabled());
  EXPECT_FALSE(pages[1]->updatesEnabled());
  EXPECT_TRUE(pages[2]->updatesEnabled());
  ASSERT_TRUE(frame->selectPage(*pages[0]));
  EXPECT_TRUE(pages[0]->updatesEnabled());
  EXPECT_FALSE(pages[2]->updatesEnabled());

  frame->detachPage(*pages[1]);
  EXPECT_TRUE(pages[1]->updatesEnabled());
}

// A page of one line edit, hidden while its page is, added to the frame.
QLineEdit* addPageWithAView(WindowFrame& frame, const TabPage& anchor) {
  auto* const page = new TabPage;
  auto* const view = new QLineEdit(page);
  page->layout()->addWidget(view);
  auto controller = std::make_shared<HidingController>();
  controller->page = page;
  controller->view = view;
  page->setController(controller);
  EXPECT_TRUE(frame.addPage(*page, TabOrdering::above, anchor));
  return view;
}

TEST_F(WindowFrameTest, APageShownAgainGivesTheFocusBackToTheViewItsHidingTookItFrom) {
  QLineEdit* const view = addPageWithAView(*frame, *pages[2]);
  auto* const page = static_cast<TabPage*>(view->parentWidget());
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  ASSERT_TRUE(frame->selectPage(*page));
  view->setFocus();
  ASSERT_TRUE(view->hasFocus());

  ASSERT_TRUE(frame->selectPage(*pages[0]));
  EXPECT_FALSE(view->isVisible());
  ASSERT_TRUE(frame->selectPage(*page));
  EXPECT_TRUE(view->hasFocus());
}

// Every widget the focus passes through, with the reason it came.
struct FocusTrail final : QObject {
  FocusTrail() { QCoreApplication::instance()->installEventFilter(this); }
  ~FocusTrail() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
      taken.emplace_back(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
    }
    return false;
  }
  std::vector<std::pair<QWidget*, Qt::FocusReason>> taken;
};

// Hiding the page that holds the focus would send Qt through the focus
// chain of every tab's widgets, which gives it for a moment to the next
// widget that takes it by the tab key; a switch hands it straight over.
TEST_F(WindowFrameTest, ASwitchHandsTheFocusToTheShownPageWithoutATourOfTheWindow) {
  std::vector<QLineEdit*> views;
  for (int index = 0; index < 2; ++index) views.push_back(addPageWithAView(*frame, *pages[2]));
  // A widget the tab key reaches, outside every page.
  auto* const outside = new QLineEdit(frame->centralWidget());
  outside->show();
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  const auto pageOf = [](QWidget* view) { return static_cast<TabPage*>(view->parentWidget()); };
  ASSERT_TRUE(frame->selectPage(*pageOf(views[0])));
  views[0]->setFocus();
  ASSERT_TRUE(frame->selectPage(*pageOf(views[1])));
  views[1]->setFocus();
  ASSERT_TRUE(views[1]->hasFocus());

  const FocusTrail trail;
  ASSERT_TRUE(frame->selectPage(*pageOf(views[0])));
  EXPECT_TRUE(views[0]->hasFocus());
  for (const auto& [widget, reason] : trail.taken) {
    EXPECT_NE(widget, outside);
    EXPECT_NE(reason, Qt::TabFocusReason);
  }
}

// Hiding a closing page that holds the focus would send Qt along the focus
// chain to the next widget the tab key takes; a widget made late in the
// page shown next (a list made anew when it shows) comes right after the
// closing page's. The page shown must still give the focus to its view.
TEST_F(WindowFrameTest, APageShownWhenTheFocusedPageClosesGivesTheFocusBackToItsView) {
  std::vector<QLineEdit*> views;
  for (int index = 0; index < 2; ++index) views.push_back(addPageWithAView(*frame, *pages[2]));
  const auto pageOf = [](QWidget* view) { return static_cast<TabPage*>(view->parentWidget()); };
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  ASSERT_TRUE(frame->selectPage(*pageOf(views[0])));
  views[0]->setFocus();
  ASSERT_TRUE(frame->selectPage(*pageOf(views[1])));
  views[1]->setFocus();
  auto* const late = new QLineEdit(pageOf(views[0]));
  pageOf(views[0])->layout()->addWidget(late);

  pageOf(views[1])->close();
  ASSERT_EQ(frame->selectedPage(), pageOf(views[0]));
  EXPECT_TRUE(views[0]->hasFocus()) << "the focus is on "
                                    << (QApplication::focusWidget() == late ? "the widget made late" : "another");
}

TEST_F(WindowFrameTest, TheSelectedPagesResizeStepsAreTheFramesAroundItsChrome) {
  pages[1]->setContentResizeIncrements(Size{9, 18});
  EXPECT_EQ(frame->sizeIncrement(), QSize(0, 0)) << "a page behind the selected one";
  ASSERT_TRUE(frame->selectPage(*pages[1]));
  EXPECT_EQ(frame->sizeIncrement(), QSize(9, 18));
  EXPECT_EQ(frame->baseSize(), frame->size() - pages[1]->size());
  EXPECT_GT(frame->baseSize().height(), 0) << "the tab row";
  ASSERT_TRUE(frame->selectPage(*pages[0]));
  EXPECT_EQ(frame->sizeIncrement(), QSize(0, 0));
}

TEST_F(WindowFrameTest, APageWithoutADelegateClosesAndTheApplicationsOwnCloseAsksNoPage) {
  auto* const bare = new TabPage;
  ASSERT_TRUE(frame->addPage(*bare, TabOrdering::above, *pages[2]));
  const QPointer<TabPage> watched = bare;
  QTest::mouseClick(frame->tabStrip().tabButtons()[3]->closeButton(), Qt::LeftButton);
  EXPECT_EQ(frame->pages().size(), 3U);
  freeClosed();
  EXPECT_TRUE(watched.isNull());

  EXPECT_TRUE(frame->close());
  EXPECT_THAT(log, ElementsAre("a closes", "b closes", "c closes"));
  freeClosed();
  EXPECT_TRUE(frame.isNull());
}

// The accessory stands right of the tabs, at the row's right end less 6,
// the inset below the row's top, and the strip gives way for it.
TEST_F(WindowFrameTest, ATitlebarAccessorySitsAtTheRightEndOfTheTabRow) {
  auto* const accessory = new QWidget;
  accessory->setFixedSize(20, 20);
  frame->addTitlebarAccessory(*accessory, 4, TabRowAccessory::resetSplitZoom);
  QCoreApplication::processEvents();
  const QWidget* const row = frame->tabStrip().parentWidget();
  const QMargins margins = row->layout()->contentsMargins();
  const QRect placed(accessory->mapTo(row, QPoint(0, 0)), accessory->size());
  EXPECT_EQ(placed.right() + 1, row->width() - margins.right() - 6);
  EXPECT_EQ(placed.top(), margins.top() + 4);
  const QRect strip(frame->tabStrip().mapTo(row, QPoint(0, 0)), frame->tabStrip().size());
  EXPECT_LT(strip.right(), placed.left());
}

}  // namespace
}  // namespace vorlix::ui

