/*
 * Tests each way of reordering projects on a list of the default project, A, B and C. `moved` puts
 * the starting list back, lets its save pass and runs one move, so each row of a table is
 * independent of the one before. Its result tells whether the move stored a list at all, which is
 * checked apart from the order, because a move to the same place stores too. The last test starts
 * from a list whose default project is not in front.
 */
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "projects/ProjectModel.h"
#include "projects/ProjectStore.h"
#include "projects/testing/ProjectStoreFixture.h"

namespace vorlix {
namespace {

using nlohmann::json;
using testing::aId;
using testing::bId;
using testing::cId;
using testing::defaultProjectJSON;
using testing::idsOf;
using testing::projectJSON;
using Ids = std::vector<UUID>;

// Never planted, so every move with it must leave the list alone.
const UUID unknownId = *UUID::fromString("DDDDDDDD-0000-4000-8000-000000000004");

// The default project, then A, B and C.
struct ProjectOrderTest : testing::ProjectStoreFixture {
  void SetUp() override {
    plant(json::array({defaultProjectJSON(),
                       projectJSON(aId, "A", {{"folderPath", "/src/a"}}),
                       projectJSON(bId, "B", {{"folderPath", "/src/b"}}),
                       projectJSON(cId, "C", {{"folderPath", "/src/c"}})}));
    store.emplace(services());
    settle(*store);
    // Taken after the store has settled, so it is the list as the store holds it, ready to be put
    // back before each move.
    start = store->projects.get();
  }
  // Runs the move on the starting list, its save settled first; whether it
  // stored the list.
  bool moved(const std::function<void(ProjectStore&)>& move) {
    store->setProjects(start);
    // Putting the list back may schedule a save of its own; once the delay has passed, a pending
    // save can only come from the move.
    windows.queue.advance(ProjectStore::persistDelay);
    move(*store);
    return store->savePending();
  }
  Ids order() const { return idsOf(store->projects.get()); }

  std::optional<ProjectStore> store;
  std::vector<TerminalProject> start;
  const UUID home = defaultProjectId();
};

TEST_F(ProjectOrderTest, TheArrowsNeverPassTheDefaultProjectOrTheEnd) {
  EXPECT_EQ(store->firstMovableIndex(), 1U);
  // `up` and `down` serve twice: as the answer expected from the canMove methods and as whether
  // the move itself stores anything.
  struct Case {
    UUID id;
    bool up;
    bool down;
  };
  for (const Case& row : {Case{home, false, false}, Case{aId, false, true}, Case{bId, true, true},
                          Case{cId, true, false}, Case{unknownId, false, false}}) {
    SCOPED_TRACE(row.id.string());
    // Needed from the second row on, because the moves of the row before have changed the order
    // that the canMove checks read.
    store->setProjects(start);
    EXPECT_EQ(store->canMoveProjectUp(row.id), row.up);
    EXPECT_EQ(store->canMoveProjectDown(row.id), row.down);
    EXPECT_EQ(moved([&](ProjectStore& s) { s.moveProjectUp(row.id); }), row.up);
    EXPECT_EQ(moved([&](ProjectStore& s) { s.moveProjectDown(row.id); }), row.down);
  }
  moved([](ProjectStore& s) { s.moveProjectUp(bId); });
  // B and A trade places; the rest stay.
  EXPECT_EQ(order(), (Ids{home, bId, aId, cId}));
  moved([](ProjectStore& s) { s.moveProjectDown(bId); });
  // `moved` began from the starting list again, so B goes down from its first place, not from the
  // one the move up gave it.
  EXPECT_EQ(order(), (Ids{home, aId, cId, bId}));
}

TEST_F(ProjectOrderTest, PositionsAreOneBasedAndClampedBelowTheDefaultAndAtTheEnd) {
  // The default project counts as position 1, so C, the last of four, is at 4.
  EXPECT_EQ(store->projectPosition(home), 1U);
  EXPECT_EQ(store->projectPosition(cId), 4U);
  EXPECT_EQ(store->projectPosition(unknownId), std::nullopt);
  struct Case {
    const char* what;
    UUID id;
    std::int64_t position;
    Ids order;
    bool stored;
  };
  // Position 1 belongs to the default, so 1, 0 and -5 all lead to the place right behind it.
  // Position 99 is cut to the end. A on its own position 2 keeps the order but is still stored.
  const Case cases[] = {
      {"to the first place, behind the default", bId, 1, {home, bId, aId, cId}, true},
      {"zero acts as one", cId, 0, {home, cId, aId, bId}, true},
      {"below zero acts as one", cId, -5, {home, cId, aId, bId}, true},
      {"its own place still stores", aId, 2, {home, aId, bId, cId}, true},
      {"the last place", aId, 4, {home, bId, cId, aId}, true},
      {"beyond the count goes last", aId, 99, {home, bId, cId, aId}, true},
      {"the default never moves", home, 3, {home, aId, bId, cId}, false},
      {"an unknown id", unknownId, 1, {home, aId, bId, cId}, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(moved([&](ProjectStore& s) { s.moveProjectToPosition(row.id, row.position); }), row.stored);
    // Checked for refused moves as well, where the order must be the starting one.
    EXPECT_EQ(order(), row.order);
  }
}

// Offsets count places before the move, as a list view reports a drop.
TEST_F(ProjectOrderTest, DropsMoveToTheOffsetButNeverAboveOrWithTheDefault) {
  // Holds the move as a function, so that one table covers moves by index, by id and by a set of
  // offsets.
  struct Case {
    const char* what;
    std::function<void(ProjectStore&)> move;
    Ids order;
    bool stored;
  };
  // Going down, an offset counts the moved project itself: index 2 to 3 is its own place and keeps
  // the order. Offsets 1 and 2 to 4 leave the default and C before the target, so A and B follow
  // C. Offset 0 is raised to 1 by the leading default.
  const Case cases[] = {
      {"index 1 to the end", [](ProjectStore& s) { s.moveProjectAtIndex(1, 4); }, {home, bId, cId, aId}, true},
      {"index 3 to the top lands behind the default", [](ProjectStore& s) { s.moveProjectAtIndex(3, 0); },
       {home, cId, aId, bId}, true},
      {"index 2 just below itself stays", [](ProjectStore& s) { s.moveProjectAtIndex(2, 3); },
       {home, aId, bId, cId}, true},
      {"an offset past the end goes last", [](ProjectStore& s) { s.moveProjectAtIndex(1, 40); },
       {home, bId, cId, aId}, true},
      {"the default's index", [](ProjectStore& s) { s.moveProjectAtIndex(0, 3); }, {home, aId, bId, cId}, false},
      {"an index out of the list", [](ProjectStore& s) { s.moveProjectAtIndex(4, 0); }, {home, aId, bId, cId},
       false},
      {"a negative index", [](ProjectStore& s) { s.moveProjectAtIndex(-1, 0); }, {home, aId, bId, cId}, false},
      {"by id", [](ProjectStore& s) { s.moveProjectToOffset(cId, 1); }, {home, cId, aId, bId}, true},
      {"an unknown id", [](ProjectStore& s) { s.moveProjectToOffset(unknownId, 1); }, {home, aId, bId, cId}, false},
      {"two rows down, in their order", [](ProjectStore& s) { s.moveProjects({1, 2}, 4); }, {home, cId, aId, bId},
       true},
      {"two rows above the default land below it", [](ProjectStore& s) { s.moveProjects({2, 3}, 0); },
       {home, bId, cId, aId}, true},
      {"split rows to the middle", [](ProjectStore& s) { s.moveProjects({1, 3}, 3); }, {home, bId, aId, cId}, true},
      {"a drag holding the default", [](ProjectStore& s) { s.moveProjects({0, 2}, 4); }, {home, aId, bId, cId},
       false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    // The move must run before the order is read, so the two expectations cannot trade places.
    EXPECT_EQ(moved(row.move), row.stored);
    EXPECT_EQ(order(), row.order);
  }
}

// Without the default project in front, the first place is free to take.
TEST_F(ProjectOrderTest, WithoutTheDefaultFirstEveryPlaceIsOpen) {
  // The order is now A, B, default, C. `moved` restores `start`, so changing it here makes both
  // moves below begin from this list.
  start = {start[1], start[2], start[0], start[3]};
  store->setProjects(start);
  EXPECT_EQ(store->firstMovableIndex(), 0U);
  // B is at index 1, which a leading default would have made the top movable place.
  EXPECT_TRUE(store->canMoveProjectUp(bId));
  moved([](ProjectStore& s) { s.moveProjectAtIndex(3, 0); });
  // C takes place 0 and the default is pushed down by one; it is only barred from being moved
  // itself.
  EXPECT_EQ(order(), (Ids{cId, aId, bId, home}));
  moved([](ProjectStore& s) { s.moveProjectToPosition(bId, 1); });
  // Position 1 is truly the first place here, since A, not the default, leads the list once B is
  // taken out.
  EXPECT_EQ(order(), (Ids{bId, aId, home, cId}));
}

}  // namespace
}  // namespace vorlix
