/*
 * Checks how projects are divided between the rail and the more button, how tabs are counted, and
 * that rail entries keep their index in the full list. Helpers build numbered projects and tabs,
 * where project n sits at index n - 1, so expected indices are one below the ids. The last test
 * joins the entries to the drop delegate to show that a drop commits the full-list index.
 */
#include "terminal/sidebar/ProjectRailModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/testing/ManualMainQueue.h"
#include "terminal/sidebar/UUIDDropDelegate.h"

namespace vorlix {
namespace {

// Eleven zeros and one digit fill the last group of twelve, so n must be a single digit; the parse
// result is dereferenced unchecked.
UUID idOf(int n) { return *UUID::fromString("00000000-0000-4000-8000-" + std::string(11, '0') + std::to_string(n)); }

// Projects 1..n; those in `hidden` are off the rail.
std::vector<TerminalProject> projects(int count, std::vector<int> hidden = {}) {
  std::vector<TerminalProject> list;
  for (int n = 1; n <= count; ++n) {
    TerminalProject project;
    project.id = idOf(n);
    project.name = "p" + std::to_string(n);
    project.hiddenFromRail = std::ranges::find(hidden, n) != hidden.end();
    list.push_back(project);
  }
  return list;
}

// `tabs[i]` tabs for project i + 1.
std::vector<std::optional<UUID>> tabsOf(std::vector<int> tabs, int withoutProject = 0) {
  // Sizing the vector creates that many empty optionals, which stand for the tabs without a
  // project and come first.
  std::vector<std::optional<UUID>> out(static_cast<std::size_t>(withoutProject));
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    for (int t = 0; t < tabs[i]; ++t) out.emplace_back(idOf(static_cast<int>(i) + 1));
  }
  return out;
}

std::vector<std::size_t> tileIndices(const RailLayout& layout) {
  std::vector<std::size_t> indices;
  for (const RailEntry& entry : layout.tiles) indices.push_back(entry.index);
  return indices;
}

TEST(ProjectRailModel, TheHeightDecidesTheTilesAndTheMoreButton) {
  struct Case {
    const char* why;
    double height;
    int count;
    std::vector<int> hidden;
    int capacity;
    std::vector<std::size_t> tiles;
    bool more;
  };
  // Each tile costs 44 points once 12 are added to the height: 76 gives 88 / 44 = 2 exactly, 75
  // gives 1.98 and so 1, and 400 gives 9.4 and so 9. When the more button shows, it takes one of
  // those slots, so a capacity of 1 leaves no tile.
  const Case cases[] = {
      {"100 points hold two tiles: (100 + 12) / 44 = 2.5", 100, 2, {}, 2, {0, 1}, false},
      {"a third project leaves one tile and the more button", 100, 3, {}, 2, {0}, true},
      {"a tiny height still holds one tile", 5, 1, {}, 1, {0}, false},
      {"a tiny height with two projects shows only the more button", 5, 2, {}, 1, {}, true},
      {"a tiny height with a hidden project shows only the more button", 5, 2, {2}, 1, {}, true},
      {"a negative height counts as a tiny one", -400, 1, {}, 1, {0}, false},
      {"32 points are exactly one tile", 32, 2, {}, 1, {}, true},
      {"76 points are exactly two tiles", 76, 2, {}, 2, {0, 1}, false},
      {"75 points fall short of two", 75, 2, {}, 1, {}, true},
      {"a hidden project with room to spare still needs the button", 400, 3, {2}, 9, {0, 2}, true},
      {"no projects, no button", 400, 0, {}, 9, {}, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.why);
    const RailLayout layout = ProjectRailModel(projects(row.count, row.hidden), {}).layout(row.height);
    EXPECT_EQ(layout.capacity, row.capacity);
    EXPECT_EQ(tileIndices(layout), row.tiles);
    EXPECT_EQ(layout.showsMore, row.more);
  }
}

TEST(ProjectRailModel, TheMoreButtonCountsTheTabsOfEveryProjectOffTheRail) {
  struct Case {
    const char* why;
    double height;
    int count;
    std::vector<int> hidden;
    std::vector<int> tabs;
    std::size_t tiles;
    int moreCount;
  };
  // At 100 points the capacity is two, one tile and the button. In the second case project 1 keeps
  // the tile and 2 + 3 + 4 = 9 tabs are counted. In the third, projects 3 and 4 overflow with 3 +
  // 4 and the hidden project 2 adds 2, again 9.
  const Case cases[] = {
      {"one hidden project and fewer visible than the capacity: its tabs count", 400, 3, {1}, {5, 1, 2}, 2, 5},
      {"visible projects that do not fit count too", 100, 4, {}, {1, 2, 3, 4}, 1, 9},
      {"hidden and overflowing projects add up", 100, 4, {2}, {1, 2, 3, 4}, 1, 9},
      {"all on the rail: nothing to count", 400, 3, {}, {1, 2, 3}, 3, 0},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.why);
    const RailLayout layout = ProjectRailModel(projects(row.count, row.hidden), tabsOf(row.tabs)).layout(row.height);
    EXPECT_EQ(layout.tiles.size(), row.tiles);
    EXPECT_EQ(layout.moreCount, row.moreCount);
  }
}

TEST(ProjectRailModel, TabsWithoutAProjectCountNowhere) {
  // Project 1 has two tabs, project 2 none, the hidden project 3 one, and four tabs belong to no
  // project.
  const ProjectRailModel model(projects(3, {3}), tabsOf({2, 0, 1}, 4));
  EXPECT_EQ(model.projectTabCounts(), (std::map<UUID, int>{{idOf(1), 2}, {idOf(3), 1}}));
  EXPECT_EQ(model.tabCount(idOf(2)), 0) << "a project without tabs has no entry";
  // At 5 points no tile is shown, so the count covers all three projects: 2 + 0 + 1 = 3, without
  // the four loose tabs.
  EXPECT_EQ(model.layout(5).moreCount, 3) << "only the tabs of projects count";
}

TEST(ProjectRailModel, TheBadgeReadsTheCountUpToNinetyNine) {
  // 99 is the last count written out, and 0 gives no badge rather than "0".
  const std::pair<int, std::optional<std::string>> cases[] = {{7, "7"}, {99, "99"}, {100, "99+"}, {0, std::nullopt}};
  for (const auto& [count, badge] : cases) {
    SCOPED_TRACE(count);
    EXPECT_EQ(RailLayout{.moreCount = count}.moreBadge(), badge);
  }
}

TEST(ProjectRailModel, RailEntriesKeepTheirPlaceInTheFullList) {
  const ProjectRailModel model(projects(5, {1, 4}), {});
  std::vector<std::size_t> indices;
  for (const RailEntry& entry : model.railEntries()) indices.push_back(entry.index);
  // Projects 1 and 4 are hidden, so 2, 3 and 5 remain at indices 1, 2 and 4; renumbering them
  // would give 0, 1 and 2.
  EXPECT_EQ(indices, (std::vector<std::size_t>{1, 2, 4}));
  ASSERT_EQ(model.hiddenRailProjects().size(), 2U);
  EXPECT_EQ(model.hiddenRailProjects()[0].id, idOf(1));
  EXPECT_EQ(model.hiddenRailProjects()[1].id, idOf(4));
}

// A, H (hidden), B: a drop on a tile commits the tile's index in the full
// list, which the store reads as "just above the project there".
TEST(ProjectRailModel, ADropOnATileCommitsItsIndexInTheFullList) {
  const ProjectRailModel model(projects(3, {2}), {});
  const std::vector<RailEntry>& rail = model.railEntries();
  ASSERT_EQ(rail.size(), 2U);
  testing::ManualMainQueue queue;
  std::optional<std::int64_t> dropIndex;
  std::optional<UUID> dragging;
  std::vector<std::pair<UUID, std::int64_t>> commits;
  // Plays one whole drag: mark the dragged project, enter the tile, drop the id as text. The drag
  // state lives outside the lambda so the test can check that both values are cleared afterwards.
  const auto dropOn = [&](const RailEntry& target, const RailEntry& dragged) {
    dragging = dragged.project.id;
    UUIDDropDelegate delegate{.targetIndex = static_cast<std::int64_t>(target.index),
                              .dropIndex = dropIndex,
                              .dragging = dragging,
                              .commit = [&](const UUID& id, std::int64_t at) { commits.emplace_back(id, at); },
                              .queue = queue};
    delegate.dropEntered();
    const std::string text = dragged.project.id.string();
    EXPECT_TRUE(delegate.performDrop(
        {{{"public.utf8-plain-text"}, [text](const DropItemProvider::TextLoaded& done) { done(text); }}}));
    // Runs whatever is queued while the delegate still exists and before the next drop starts.
    queue.runUntilIdle();
  };
  dropOn(rail[0], rail[1]);
  dropOn(rail[1], rail[0]);
  // The second tile belongs to project 3 at full index 2. Committing its place on the rail would
  // give 1, which is the hidden project's position.
  EXPECT_EQ(commits, (std::vector<std::pair<UUID, std::int64_t>>{{idOf(3), 0}, {idOf(1), 2}}));
  EXPECT_FALSE(dropIndex.has_value());
  EXPECT_FALSE(dragging.has_value());
}

}  // namespace
}  // namespace vorlix
