// The overflow popover over the real project store: drops reorder the
// stored projects as the rail shows them.

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>

#include <memory>
#include <vector>

#include "projects/ProjectModel.h"
#include "projects/ProjectStore.h"
#include "projects/testing/ProjectStoreFixture.h"
#include "ui/terminal/sidebar/ProjectOverflowPopover.h"
#include "ui/terminal/sidebar/ProjectOverflowRowView.h"

namespace vorlix::ui {
namespace {

using nlohmann::json;
using vorlix::testing::idsOf;
using vorlix::testing::projectJSON;

const UUID aId = *UUID::fromString("AAAAAAAA-0000-4000-8000-000000000001");
const UUID bId = *UUID::fromString("BBBBBBBB-0000-4000-8000-000000000002");
const UUID cId = *UUID::fromString("CCCCCCCC-0000-4000-8000-000000000003");

struct ProjectOverflowReorderTest : vorlix::testing::ProjectStoreFixture {
  void SetUp() override {
    // Planted before the store is made, so that it starts with the rail order home 0, alpha 1,
    // beta 2, gamma 3, which the drop targets below count on.
    plant(json::array({projectJSON(defaultProjectId(), "Terminal", {{"isDefault", true}, {"folderPath", "/home/u"}}),
                       projectJSON(aId, "alpha", {{"folderPath", "/src/a"}}),
                       projectJSON(bId, "beta", {{"folderPath", "/src/b"}}),
                       projectJSON(cId, "gamma", {{"folderPath", "/src/c"}})}));
    store.emplace(services());
    settle(*store);
    // Must come before the popover, which takes the installed directory by dereferencing it.
    store->installAsDirectory();
    popover = std::make_unique<ProjectOverflowPopover>(*ProjectDirectory::installed(), std::map<UUID, int>{},
                                                       ProjectOverflowPopover::Callbacks{}, cache);
    popover->show();
    // A fatal failure here keeps the test body from running; TearDown still runs.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover.get()));
  }
  // The popover goes first, while the store and the icon cache it was given are still alive.
  void TearDown() override { popover.reset(); }

  // The text dropped on the row at that rail index, the queue run after.
  void drop(std::int64_t railIndex, const QString& text) {
    // The rows are asked for again at each drop, so the index counts in the order left by the drop
    // before. Row 0 is the default project.
    QWidget& row = *popover->rows()[static_cast<std::size_t>(railIndex)];
    QMimeData data;
    data.setText(text);
    // The enter event goes ahead of the drop, as in a real drag, with the same data and position.
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&row, &enter);
    QDropEvent event(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&row, &event);
    // Work the drop put on the queue is done before the caller compares orders.
    windows.queue.runUntilIdle();
  }
  std::vector<UUID> shownIds() const {
    std::vector<UUID> ids;
    for (const ProjectOverflowRowView* row : popover->rows()) ids.push_back(row->row().project.id);
    return ids;
  }

  // Held as an optional because the store can only be built once the projects are planted. The
  // popover is declared last, so it would be destroyed ahead of the cache and the store even
  // without the reset in TearDown.
  std::optional<ProjectStore> store;
  ProjectIconCache cache{windows.queue};
  std::unique_ptr<ProjectOverflowPopover> popover;
};

// A dropped project lands directly above the target row, and the stored order and the popover's
// rows must agree after each drop.
TEST_F(ProjectOverflowReorderTest, RowDropsMoveProjectsAboveTheTargetRow) {
  const UUID home = defaultProjectId();
  struct Case {
    const char* what;
    UUID dragged;
    std::int64_t target;
    std::vector<UUID> order;
  };
  // The cases run on one store and build on each other. From home, a, b, c the third drops a above
  // row 3 (c), giving home, b, a, c. The fourth drops c on row 0, but home keeps the first place,
  // so c lands at 1: home, c, b, a. The fifth drags home itself and changes nothing.
  const Case cases[] = {
      {"on the row directly below: unchanged", aId, 2, {home, aId, bId, cId}},
      {"on itself: unchanged", bId, 2, {home, aId, bId, cId}},
      {"two below: one place down", aId, 3, {home, bId, aId, cId}},
      {"up above the first movable", cId, 0, {home, cId, bId, aId}},
      {"the default never moves", home, 3, {home, cId, bId, aId}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drop(c.target, QString::fromStdString(c.dragged.string()));
    EXPECT_EQ(idsOf(store->projects.get()), c.order);
    EXPECT_EQ(shownIds(), c.order);
  }
}

TEST_F(ProjectOverflowReorderTest, AUUIDDraggedInFromARailTileMovesThatProject) {
  // A tile's drag carries the same text as a row's: the id, upper-case.
  drop(1, QString::fromStdString(cId.string()));
  // Row 1 is alpha at first, so gamma lands above it: home, c, a, b. Text that is no project's id
  // then leaves that order as it is.
  EXPECT_EQ(idsOf(store->projects.get()), (std::vector<UUID>{defaultProjectId(), cId, aId, bId}));
  drop(1, QStringLiteral("not a project"));
  EXPECT_EQ(idsOf(store->projects.get()), (std::vector<UUID>{defaultProjectId(), cId, aId, bId}));
}

}  // namespace
}  // namespace vorlix::ui
