/*
 * Drives the sheet with clicks, drag events and key presses, then checks the store's order and the
 * rows built from it. The fixture plants four projects, builds a store over them and opens the
 * sheet on a host widget through show(). Tests call show() before sheetView(), and fetch rows
 * again through view.row() after a move, because the move replaces the row widgets. TearDown
 * closes the sheet, since present() remembers it in a static that outlives a single test.
 */
#include "ui/projects/ProjectOrderView.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "projects/ProjectModel.h"
#include "projects/testing/ProjectStoreFixture.h"
#include "ui/kit/ElidedLabel.h"

namespace vorlix::ui {
namespace {

using nlohmann::json;
using testing::aId;
using testing::bId;
using testing::cId;
using testing::defaultProjectJSON;
using testing::idsOf;
using testing::projectJSON;
using Ids = std::vector<UUID>;

// The default project, A, B (hidden from the rail) and C, in a sheet.
struct ProjectOrderViewTest : testing::ProjectStoreFixture {
  // The projects are planted before the store is built, which is why the store is an optional: it
  // cannot be made together with the fixture.
  void SetUp() override {
    plant(json::array({defaultProjectJSON(),
                       projectJSON(aId, "A", {{"folderPath", "/src/a"}}),
                       projectJSON(bId, "B", {{"folderPath", "/src/b"}, {"hiddenFromRail", true}}),
                       projectJSON(cId, "C", {{"folderPath", "/src/c"}})}));
    store.emplace(services());
    settle(*store);
  }
  void TearDown() override {
    // Without this, the next test's present() could find this sheet still open and return it
    // instead of a new one.
    if (const std::shared_ptr<ModalSheet> sheet = open.lock()) sheet->dismiss();
    // Runs what the closing left in the queue while the store and the icon cache still exist.
    windows.queue.runUntilIdle();
  }
  ProjectOrderView& sheetView() {
    const std::shared_ptr<ModalSheet> sheet = open.lock();
    // EXPECT is used because gtest's ASSERT macros need a function that returns void.
    EXPECT_NE(sheet, nullptr);
    auto* const view = sheet->window()->findChild<ProjectOrderView*>();
    EXPECT_NE(view, nullptr);
    return *view;
  }
  void show() {
    open = ProjectOrderView::present(&host, *store, icons);
    QApplication::processEvents();
  }
  static QToolButton* button(QWidget& row, const char* symbol) {
    return row.findChild<QToolButton*>(QString::fromUtf8(symbol));
  }
  // A drop of our rows at the middle of row `row`'s upper or lower half.
  void drop(ProjectOrderView& view, const std::set<std::size_t>& offsets, int row, bool upper) {
    ProjectOrderList& list = view.list();
    const QRect rect = list.visualRect(list.model()->index(row, 0));
    // A quarter of the height in from the edge, well clear of the centre line. For a row covering
    // y 0 to 27 that is y 7 or y 20, on either side of 13.
    const QPoint at(rect.center().x(), upper ? rect.top() + rect.height() / 4 : rect.bottom() - rect.height() / 4);
    QModelIndexList indexes;
    for (const std::size_t offset : offsets) indexes << list.model()->index(int(offset), 0);
    // The model's own mimeData makes the payload, so the drop passes through the same text format
    // as a real drag. The events merely point to it, so it must outlive both.
    std::unique_ptr<QMimeData> data(list.model()->mimeData(indexes));
    QDropEvent event(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // The drop goes where the drag entered, as the application delivers it.
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &enter);
    // A failed ASSERT leaves drop() but not the calling test, which goes on to its own checks.
    ASSERT_TRUE(enter.isAccepted());
    QApplication::sendEvent(list.viewport(), &event);
    EXPECT_TRUE(event.isAccepted());
  }
  Ids order() const { return idsOf(store->projects.get()); }

  std::optional<ProjectStore> store;
  ProjectIconCache icons{windows.queue};
  QWidget host;
  std::weak_ptr<ModalSheet> open;
};

TEST_F(ProjectOrderViewTest, RowsAreNumberedMarkedAndPinnedWithArrowsWhereTheyCanMove) {
  host.show();
  show();
  ProjectOrderView& view = sheetView();
  EXPECT_EQ(open.lock()->window()->windowTitle(), QStringLiteral("Project Order"));
  EXPECT_EQ(open.lock()->window()->size(), QSize(400, 480));
  const char* names[] = {"Terminal", "A", "B", "C"};
  struct Arrows {
    bool up;
    bool down;
  };
  // A cannot go up because only the default project is above it, and C cannot go down because it
  // is last. The entry for row 0 is not read: the loop continues before it gets there.
  const Arrows arrows[] = {{false, false}, {false, true}, {true, true}, {true, false}};
  for (int index = 0; index < 4; ++index) {
    SCOPED_TRACE(index);
    QWidget* const row = view.row(index);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("number"))->text(), QString::number(index + 1));
    EXPECT_EQ(row->findChild<ElidedLabel*>(QStringLiteral("name"))->text(), QString::fromUtf8(names[index]));
    QLabel* const hidden = row->findChild<QLabel*>(QStringLiteral("hidden"));
    EXPECT_EQ(hidden != nullptr, index == 2);
    if (hidden != nullptr) {
      EXPECT_EQ(hidden->toolTip(), QStringLiteral("Hidden from the rail; order still applies in the overflow list."));
      EXPECT_FALSE(hidden->pixmap().isNull()) << "drawn without a theme too";
    }
    QLabel* const pin = row->findChild<QLabel*>(QStringLiteral("pinned"));
    // Fatal, because the pin is dereferenced just below for row 0.
    ASSERT_EQ(pin != nullptr, index == 0);
    if (index == 0) {
      EXPECT_EQ(pin->toolTip(), QStringLiteral("The built-in Terminal project is always first."));
      EXPECT_FALSE(pin->pixmap().isNull()) << "drawn without a theme too";
      EXPECT_EQ(button(*row, "chevron.up"), nullptr);
      EXPECT_EQ(button(*row, "chevron.down"), nullptr);
      continue;
    }
    EXPECT_EQ(button(*row, "chevron.up")->isEnabled(), arrows[index].up);
    EXPECT_EQ(button(*row, "chevron.down")->isEnabled(), arrows[index].down);
  }

  // The hidden project moves like any other, and the rows follow the store.
  button(*view.row(2), "chevron.up")->click();
  // B went from row 2 to row 1, so the checks below look for its hidden mark there and for its up
  // arrow to be disabled, while A, now in row 2, has gained one.
  EXPECT_EQ(order(), (Ids{defaultProjectId(), bId, aId, cId}));
  EXPECT_TRUE(store->savePending());
  EXPECT_NE(view.row(1)->findChild<QLabel*>(QStringLiteral("hidden")), nullptr);
  EXPECT_FALSE(button(*view.row(1), "chevron.up")->isEnabled());
  EXPECT_TRUE(button(*view.row(2), "chevron.up")->isEnabled());
}

TEST_F(ProjectOrderViewTest, DropsMoveThroughTheStoreButNeverTheDefaultNorAboveIt) {
  host.show();
  show();
  ProjectOrderView& view = sheetView();
  // The lower half of row 3 is destination 4. Had the default merely been left out of the move, B
  // would have gone last; the unchanged order shows that the whole move is refused.
  drop(view, {0, 2}, 3, false);
  EXPECT_EQ(order(), (Ids{defaultProjectId(), aId, bId, cId})) << "a drag holding the default";
  EXPECT_EQ(view.list().model()->rowCount(), 4) << "no row went from the list";

  // The upper half of row 0 is destination 0, yet C ends up at offset 1.
  drop(view, {3}, 0, true);
  EXPECT_EQ(order(), (Ids{defaultProjectId(), cId, aId, bId})) << "above the default lands below it";
  // C and A, at offsets 1 and 2, go to the end together and keep their order, which leaves B at
  // offset 1.
  drop(view, {1, 2}, 3, false);
  EXPECT_EQ(order(), (Ids{defaultProjectId(), bId, cId, aId}));
  EXPECT_EQ(view.row(3)->findChild<ElidedLabel*>(QStringLiteral("name"))->text(), QStringLiteral("A"));
}

TEST_F(ProjectOrderViewTest, PresentingAgainBringsTheOpenSheetForwardAndReturnEndsIt) {
  host.show();
  show();
  // Holding the sheet keeps its object alive after it closes, so the later sheet cannot get the
  // same address and the last comparison means something.
  const std::shared_ptr<ModalSheet> first = open.lock();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->window()->parentWidget(), &host);
  EXPECT_EQ(first->window()->windowModality(), Qt::WindowModal);
  EXPECT_EQ(ProjectOrderView::present(&host, *store, icons).lock(), first);
  EXPECT_EQ(host.findChildren<QDialog*>().size(), 1);

  ProjectOrderView& view = sheetView();
  EXPECT_TRUE(view.doneButton().isDefault());
  // Focus is put in the list, not on Done, so Return has to reach the dialog's default button by
  // itself.
  view.list().setFocus();
  QTest::keyClick(&view.list(), Qt::Key_Return);
  // Either state counts as closed: the window gone, or still there but hidden.
  EXPECT_FALSE(first->window() != nullptr && first->window()->isVisible()) << "Return triggered Done";
  windows.queue.runUntilIdle();

  show();
  EXPECT_NE(open.lock(), nullptr);
  EXPECT_NE(open.lock(), first) << "a fresh sheet once the first closed";
}

}  // namespace
}  // namespace vorlix::ui
