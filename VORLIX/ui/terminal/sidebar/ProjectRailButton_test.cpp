/*
 * Drives a real ProjectRailButton with synthetic Qt events, then checks its look through tile()
 * and its calls through recorded callbacks. Rail supplies a hand-run queue, an icon cache on that
 * queue and the two logs. Work that the tile or the cache puts off happens when a test runs the
 * queue, so the state before and after can both be checked.
 */
#include "ui/terminal/sidebar/ProjectRailButton.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QAccessible>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QDropEvent>
#include <QtWidgets/QMenu>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix::ui {
namespace {

using namespace std::chrono_literals;

struct Rail {
  vorlix::testing::ManualMainQueue queue;
  // Built with the queue, so it has to be declared after it: members are constructed in
  // declaration order.
  ProjectIconCache cache{queue};
  std::vector<std::string> called;
  std::vector<QUrl> dropped;

  std::function<void()> record(std::string name) {
    // Keeps a pointer to this Rail, which therefore has to outlive the tile; the tests declare it
    // first.
    return [this, name] { called.push_back(name); };
  }

  ProjectRailButton::Callbacks callbacks() {
    // Filled by position, so the seven names have to follow the member order of
    // ProjectMenuCallbacks.
    return {record("tap"),
            {record("open"), record("settings"), record("rename"), record("choose"), record("clear"),
             record("toggle"), record("delete")},
            [this](const QUrl& file) {
              dropped.push_back(file);
              return true;
            }};
  }
};

TerminalProject acme() {
  TerminalProject project;
  project.name = "acme";
  // The drop test needs a colour here: it expects the border to return to the project's colour
  // once the highlight is gone.
  project.colorHex = "#FF0000";
  return project;
}

struct PaintCount final : QObject {
  explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    // False lets the event go on to the widget, so counting does not stop the painting.
    return false;
  }
  int count = 0;
};

// Aims at the middle of the face: in a 37 by 37 widget this is 18 - 2 = 16 across and 18 + 2 = 20
// down, close to the centre of a square that starts at y 5. grab() paints as well, so paint counts
// are compared before it is called.
QColor centreOf(QWidget& widget) { return widget.grab().toImage().pixelColor(widget.width() / 2 - 2, widget.height() / 2 + 2); }

TEST(ProjectRailButton, ATileRedrawsWithItsImageWhenTheCacheHasLoadedIt) {
  Rail rail;
  testing::TemporaryFolder folder;
  const std::string path = (folder.path() / "acme.png").string();
  QImage blue(64, 64, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  ASSERT_TRUE(blue.save(QString::fromStdString(path)));
  TerminalProject project = acme();
  project.iconPath = path;

  ProjectRailButton tile(project, true, 0, rail.callbacks(), rail.cache);
  PaintCount paints(tile);
  tile.show();
  QCoreApplication::processEvents();
  // The queue has not run yet, so the cache has no image to offer and the initial is shown.
  EXPECT_EQ(tile.tile().face(), TileFace::initial);
  const int before = paints.count;
  ASSERT_TRUE(rail.queue.runUntil([&] { return rail.cache.generation.get() == 1; }));
  // Only the cache's news can make it draw again.
  QCoreApplication::processEvents();
  EXPECT_GT(paints.count, before);
  EXPECT_EQ(tile.tile().face(), TileFace::image);
  EXPECT_EQ(centreOf(tile), QColor(Qt::blue));
}

TEST(ProjectRailButton, OnlyTheFirstDroppedFileIsHandedOnAndOnALaterTurn) {
  Rail rail;
  ProjectRailButton tile(acme(), false, 0, rail.callbacks(), rail.cache);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QStringLiteral("/icons/a.png")), QUrl::fromLocalFile(QStringLiteral("/icons/b.png"))});
  QDragEnterEvent enter(QPoint(16, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&tile, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(tile.tile().border().color, TileColor::accent);
  QDropEvent drop(QPointF(16, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // Starts unaccepted, so that the acceptance checked below can only come from the tile.
  drop.setAccepted(false);
  QCoreApplication::sendEvent(&tile, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(tile.tile().border().color, TileColor::project);
  EXPECT_TRUE(rail.dropped.empty());
  // The tile posts to MainQueue::shared(), so this relies on the manual queue being the one that
  // shared() returns.
  rail.queue.runUntilIdle();
  EXPECT_EQ(rail.dropped, (std::vector<QUrl>{QUrl::fromLocalFile(QStringLiteral("/icons/a.png"))}));

  QMimeData page;
  page.setUrls({QUrl(QStringLiteral("https://example.com/icon.png"))});
  QDragEnterEvent offered(QPoint(16, 20), Qt::CopyAction, &page, Qt::LeftButton, Qt::NoModifier);
  offered.setAccepted(false);
  QCoreApplication::sendEvent(&tile, &offered);
  EXPECT_FALSE(offered.isAccepted());

  QMimeData none;
  none.setUrls({});
  QDropEvent empty(QPointF(16, 20), Qt::CopyAction, &none, Qt::LeftButton, Qt::NoModifier);
  empty.setAccepted(false);
  QCoreApplication::sendEvent(&tile, &empty);
  EXPECT_FALSE(empty.isAccepted());
}

// Goes depth first, so the calls are logged in menu order; an entry that opens a submenu is
// entered, not triggered.
void triggerAll(QMenu& menu) {
  for (QAction* const action : menu.actions()) {
    if (action->menu() != nullptr) triggerAll(*action->menu());
    if (!action->isSeparator() && action->menu() == nullptr) action->trigger();
  }
}

TEST(ProjectRailButton, ItsContextMenuCallsTheSevenMenuCallbacks) {
  Rail rail;
  TerminalProject project = acme();
  project.iconPath = "/icons/acme.png";
  ProjectRailButton tile(project, false, 3, rail.callbacks(), rail.cache);
  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(16, 20), tile.mapToGlobal(QPoint(16, 20)));
  QCoreApplication::sendEvent(&tile, &request);
  QMenu* const menu = tile.findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  triggerAll(*menu);
  EXPECT_EQ(rail.called,
            (std::vector<std::string>{"open", "settings", "rename", "choose", "clear", "toggle", "delete"}));
  // trigger() leaves the popup open; closing it lets WA_DeleteOnClose remove it.
  menu->close();
}

TEST(ProjectRailButton, IsOneSelectableButtonWhosePressSwitchesToTheProject) {
  Rail rail;
  ProjectRailButton tile(acme(), true, 4, rail.callbacks(), rail.cache);
  tile.show();
  QAccessibleInterface* const element = QAccessible::queryAccessibleInterface(&tile);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->role(), QAccessible::Button);
  EXPECT_TRUE(element->state().selected);
  EXPECT_EQ(element->childCount(), 0);
  EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Project acme"));
  EXPECT_EQ(element->text(QAccessible::Description), QStringLiteral("Switch to this project"));
  EXPECT_EQ(tile.objectName(), QStringLiteral("project-rail-tile"));
  EXPECT_EQ(tile.cursor().shape(), Qt::ArrowCursor) << "the hand comes with the pointer";
  element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  // The click reaches onTap directly, so the tap is logged without running the queue.
  EXPECT_EQ(rail.called, (std::vector<std::string>{"tap"}));

  ProjectRailButton inactive(acme(), false, 0, rail.callbacks(), rail.cache);
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(&inactive)->state().selected);
}

}  // namespace
}  // namespace vorlix::ui
