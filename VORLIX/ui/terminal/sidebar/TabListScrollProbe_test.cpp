/*
 * Checks that scroll offsets follow the key page of a frame, using real pages, frames and scroll
 * areas with one store shared by the lists. The fixture puts four pages with lists of different
 * heights into one frame. Tests scroll a list through its bar, select another page and compare the
 * offsets shown with the one saved for the frame's tab group. The probe works through queued
 * calls, so events are processed after each show or selection.
 */
#include "ui/terminal/sidebar/TabListScrollProbe.h"

#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "terminal/sidebar/TabListScrollOffsets.h"
#include "ui/terminal/sidebar/NSScrollViewHolder.h"
#include "ui/terminal/windows/TabPage.h"
#include "ui/terminal/windows/WindowFrame.h"

namespace vorlix::ui {
namespace {

constexpr int viewHeight = 100;

// A page's tab list: a scroll area of `contentHeight` points, the probe at
// its top.
struct PageList {
  // The page owns the area, and the area owns the content with the probe in it; this struct owns
  // only the holder. The probe is a child of the content so that its walk up the parents meets
  // first the area and then the page.
  PageList(TabPage& page, int contentHeight, TabListScrollOffsets& offsets) {
    area = new QScrollArea(&page);
    area->setFrameShape(QFrame::NoFrame);
    area->setGeometry(0, 0, 200, viewHeight);
    auto* const content = new QWidget;
    content->setFixedSize(180, contentHeight);
    probe = new TabListScrollProbe(holder, content, &offsets);
    area->setWidget(content);
  }

  int offset() const { return area->verticalScrollBar()->value(); }
  void scrollTo(int offset) const { area->verticalScrollBar()->setValue(offset); }

  std::shared_ptr<NSScrollViewHolder> holder = std::make_shared<NSScrollViewHolder>();
  QScrollArea* area;
  TabListScrollProbe* probe;
};

struct TabListScrollProbeTest : ::testing::Test {
  TabListScrollProbeTest() {
    // The first page's list is long, the second's as long, the third's
    // shorter than 300 and the fourth's shorter than its view.
    const int heights[] = {1000, 1000, 250, 80};
    for (const int height : heights) {
      auto* const page = new TabPage;
      lists.push_back(std::make_unique<PageList>(*page, height, offsets));
      pages.push_back(page);
    }
    frame = new WindowFrame(*pages[0]);
    // Each page is placed relative to the one before it, so `pages` and `lists` share the same
    // indexes throughout the tests.
    for (std::size_t index = 1; index < pages.size(); ++index) {
      frame->addPage(*pages[index], TabOrdering::above, *pages[index - 1]);
    }
  }
  // Deleting the frame can leave objects waiting in deleteLater. They are destroyed here, while
  // the store and the holders still exist.
  ~TabListScrollProbeTest() override {
    delete frame;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Offsets are saved for the key page alone, so a test that scrolls needs an active window first.
  // False means the window system did not activate it or the first page did not become key.
  bool showActive() {
    frame->show();
    frame->activateWindow();
    if (!QTest::qWaitForWindowActive(frame)) return false;
    QCoreApplication::processEvents();
    return pages[0]->isKey();
  }
  // Shows the page as the frame's selected one and lets its probe act.
  void select(std::size_t index) {
    frame->selectPage(*pages[index]);
    QCoreApplication::processEvents();
  }

  TabListScrollOffsets offsets;
  std::vector<TabPage*> pages;
  std::vector<std::unique_ptr<PageList>> lists;
  WindowFrame* frame;
};

TEST_F(TabListScrollProbeTest, FindsItsScrollAreaOnceShown) {
  // Building the list is not enough: the holder stays empty until the probe is shown.
  EXPECT_EQ(lists[0]->holder->scrollView, nullptr);
  ASSERT_TRUE(showActive());
  EXPECT_EQ(lists[0]->holder->scrollView, lists[0]->area);
  EXPECT_EQ(lists[0]->probe->scrollView(), lists[0]->area);
}

TEST_F(TabListScrollProbeTest, SwitchingPagesRestoresTheKeyPagesOffsetBoundedByEachList) {
  ASSERT_TRUE(showActive());
  lists[0]->scrollTo(300);
  EXPECT_EQ(offsets.saved(frame->tabGroup()), 300);

  select(1);
  EXPECT_EQ(lists[1]->offset(), 300);
  select(2);
  // The list is 250 high in a view of 100, so the saved 300 is cut to 150. The fourth list, at 80,
  // fits its view and stays at 0.
  EXPECT_EQ(lists[2]->offset(), 250 - viewHeight) << "the largest offset of a shorter list";
  EXPECT_EQ(offsets.saved(frame->tabGroup()), 300) << "a restore saves nothing";
  select(3);
  EXPECT_EQ(lists[3]->offset(), 0);
}

TEST_F(TabListScrollProbeTest, ABackgroundPagesScrollIsNotSavedAndANewKeyPagesIs) {
  ASSERT_TRUE(showActive());
  lists[0]->scrollTo(120);
  lists[1]->scrollTo(500);
  EXPECT_EQ(offsets.saved(frame->tabGroup()), 120);
  select(1);
  // The second page takes the frame's saved 120, whatever was asked of its bar while it was in the
  // background.
  EXPECT_EQ(lists[1]->offset(), 120);
  lists[1]->scrollTo(40);
  select(0);
  // The 40 was scrolled on the second page while it was key, and the first page takes it over.
  EXPECT_EQ(lists[0]->offset(), 40);
}

TEST_F(TabListScrollProbeTest, FramesKeepSeparateOffsets) {
  auto* const alone = new TabPage;
  PageList other(*alone, 1000, offsets);
  WindowFrame second(*alone);
  ASSERT_TRUE(showActive());
  lists[0]->scrollTo(300);
  second.show();
  second.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
  QCoreApplication::processEvents();
  // Nothing is saved for this frame's tab group yet, so the 300 of the other frame must not show
  // here.
  EXPECT_EQ(other.offset(), 0);
  other.scrollTo(60);
  EXPECT_EQ(offsets.saved(second.tabGroup()), 60);
  EXPECT_EQ(offsets.saved(frame->tabGroup()), 300);
}

}  // namespace
}  // namespace vorlix::ui
