/*
 * Drives the pane comparison through its two entries. showComparison runs over two live panes,
 * where the view has to delete itself after Done, and direct construction takes ready texts, whose
 * rows and mismatches are counted. The fixture supplies the app and both panes.
 */
#include "ui/terminal/splits/PaneDiffView.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtWidgets/QListView>
#include <QtTest/QTest>

#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "ui/kit/QtMainQueue.h"

namespace vorlix::ui {
namespace {

class PaneDiffViewTest : public ::testing::Test {
 protected:
  // A pane's core surface is freed on the main queue, which must still run.
  void TearDown() override {
    // The panes are released before the queue is drained, so work their release posts is already
    // waiting when runPosted runs.
    left.reset();
    right.reset();
    queue.runPosted();
  }

  std::shared_ptr<SurfaceViewModel> quietPane() const {
    SurfaceConfiguration configuration;
    configuration.command = "/bin/cat";
    return SurfaceViewModel::create(*app, configuration);
  }

  // Declared first and so destroyed last, after the app and the panes.
  QtMainQueue queue;
  testing::TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> left = quietPane();
  std::shared_ptr<SurfaceViewModel> right = quietPane();
};

TEST_F(PaneDiffViewTest, OnAParentItIsAWindowModalSheetThatDoneCloses) {
  QWidget parent;
  parent.show();
  // The QPointer turns null when the view is deleted, so the wait below proves deletion and not
  // just closing.
  const QPointer<PaneDiffView> view = PaneDiffView::showComparison(*left, *right, &parent);
  EXPECT_EQ(view->windowTitle(), QStringLiteral("Compare Panes"));
  EXPECT_EQ(view->windowModality(), Qt::WindowModal);
  EXPECT_TRUE(view->isVisible());
  EXPECT_TRUE(view->doneButton().isDefault());
  QTest::keyClick(view.data(), Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return view.isNull(); }, 5000));
}

TEST_F(PaneDiffViewTest, WithoutAParentItIsTitledAfterBothUntitledPanes) {
  const QPointer<PaneDiffView> view = PaneDiffView::showComparison(*left, *right, nullptr);
  EXPECT_EQ(view->windowTitle(), QStringLiteral("Compare Panes — Pane A ↔ Pane B"));
  EXPECT_EQ(view->windowModality(), Qt::NonModal);
  view->doneButton().click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return view.isNull(); }, 5000));
}

TEST_F(PaneDiffViewTest, CountsTheMismatchedLinesOfItsTexts) {
  // The texts have two and three lines: a matches a, b stands beside c and d beside nothing, which
  // makes three rows with two mismatches.
  PaneDiffView view({"left", "right", "a\nb", "a\nc\nd"}, nullptr);
  EXPECT_EQ(view.rows().size(), 3U);
  EXPECT_EQ(view.footerText(), QStringLiteral("2 mismatched lines"));
  EXPECT_EQ(view.list().model()->rowCount(), 3);
}

}  // namespace
}  // namespace vorlix::ui
