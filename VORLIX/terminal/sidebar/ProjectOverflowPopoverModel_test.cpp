/*
 * Drives the popover's model the way a keyboard user or a drag would, and checks the highlight,
 * the picks, the dismissals and the drop marker. The fixture gives each test four stored projects
 * and records the model's two callbacks, so a test compares both what a call returns and what it
 * reported. Tests that loop over cases reuse one model, so setQuery is the step that starts each
 * case. Expected row positions rest on the ranking: "web" lists web, webapp and website in stored
 * order and leaves docs out.
 */
#include "terminal/sidebar/ProjectOverflowPopoverModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlix {
namespace {

// The drop marker test tells the dragged row from the others by id, so it needs each call to give
// a different one.
TerminalProject named(std::string name) { return TerminalProject{.id = UUID(), .name = std::move(name)}; }

struct ProjectOverflowPopoverModelTest : ::testing::Test {
  ProjectOverflowPopoverModelTest() {
    model.projects = {named("web"), named("webapp"), named("website"), named("docs")};
    // The callbacks capture the fixture, which owns the model, so they cannot outlive what they
    // write to.
    model.onSelect = [this](const UUID& id) { selected.push_back(id); };
    model.dismiss = [this] { ++dismissals; };
  }
  UUID idAt(std::size_t i) const { return model.projects[i].id; }

  ProjectOverflowPopoverModel model;
  std::vector<UUID> selected;
  int dismissals = 0;
};

TEST_F(ProjectOverflowPopoverModelTest, KeysMoveWithinTheListWithoutWrapping) {
  struct Case {
    const char* what;
    const char* query;
    std::vector<int> steps;
    std::size_t highlight;
  };
  // "web" gives three rows, so the highlight stops at 2; the empty query gives four, so five steps
  // down stop at 3.
  const Case cases[] = {
      {"up at the top stays", "web", {-1}, 0},
      {"down twice", "web", {1, 1}, 2},
      {"down on the last row stays", "web", {1, 1, 1, 1}, 2},
      {"back up", "web", {1, 1, -1}, 1},
      {"no rows: nothing moves", "zzz", {1, 1}, 0},
      {"no query walks every project", "", {1, 1, 1, 1, 1}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model.setQuery(c.query);
    for (const int step : c.steps) model.moveHighlight(step);
    EXPECT_EQ(model.clampedHighlight(), c.highlight);
  }
}

TEST_F(ProjectOverflowPopoverModelTest, TypingResetsTheHighlight) {
  model.setQuery("web");
  model.moveHighlight(1);
  model.moveHighlight(1);
  // Only website matches "webs". The check below reads the raw highlight because clamping to a
  // single row would give 0 even if the old position 2 had been kept.
  model.setQuery("webs");
  EXPECT_EQ(model.highlight(), 0);
}

TEST_F(ProjectOverflowPopoverModelTest, ReturnPicksTheHighlightedRowOrNothing) {
  model.setQuery("web");
  EXPECT_EQ(model.selectHighlighted(), idAt(0));
  model.moveHighlight(1);
  EXPECT_EQ(model.selectHighlighted(), idAt(1));
  model.setQuery("");
  // A blank query still picks the first row, although no highlight is drawn for it.
  EXPECT_EQ(model.selectHighlighted(), idAt(0));
  model.setQuery("zzz");
  EXPECT_EQ(model.selectHighlighted(), std::nullopt);
  // Three picks were reported, not four: the query without rows must not call onSelect.
  EXPECT_EQ(selected, (std::vector<UUID>{idAt(0), idAt(1), idAt(0)}));
}

TEST_F(ProjectOverflowPopoverModelTest, TheHighlightShowsOnlyWithAQuery) {
  struct Case {
    const char* query;
    std::optional<std::size_t> drawn;
    bool noMatches;
    bool reorder;
  };
  // The drawn position counts within the filtered rows: "doc" draws row 0 although docs is stored
  // at index 3. Spaces alone behave like no query.
  const Case cases[] = {
      {"", std::nullopt, false, true},
      {"   ", std::nullopt, false, true},
      {"doc", 0, false, false},
      {"zzz", std::nullopt, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    model.setQuery(c.query);
    EXPECT_EQ(model.drawnHighlight(), c.drawn);
    EXPECT_EQ(model.showsNoMatches(), c.noMatches);
    EXPECT_EQ(model.reorderEnabled(), c.reorder);
  }
}

TEST_F(ProjectOverflowPopoverModelTest, EscapeClearsAQueryElseDismisses) {
  using Escape = ProjectOverflowPopoverModel::EscapeResult;
  struct Case {
    const char* query;
    Escape result;
    int dismissals;
  };
  const Case cases[] = {{"web", Escape::cleared, 0}, {"  ", Escape::dismissed, 1}, {"", Escape::dismissed, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    dismissals = 0;
    model.setQuery(c.query);
    // Moves off row 0 first; otherwise the check that clearing resets the highlight would hold
    // without any reset.
    model.moveHighlight(1);
    EXPECT_EQ(model.handleEscape(), c.result);
    EXPECT_EQ(dismissals, c.dismissals);
    if (c.result == Escape::cleared) {
      EXPECT_EQ(model.query(), "");
      EXPECT_EQ(model.highlight(), 0);
    }
  }
}

TEST_F(ProjectOverflowPopoverModelTest, TheDropMarkerShowsOnTheHoveredRowButNeverOnTheDraggedOne) {
  // The rows are taken before any query is set, so the last check passes in a row whose index
  // still equals dropIndex, with nothing dragged. Only the query can then be what hides the
  // marker.
  const std::vector<ProjectOverflowRow> rows = model.rows();
  model.dropIndex = 2;
  model.dragId = idAt(0);
  EXPECT_FALSE(model.showsDropIndicator(rows[1]));
  EXPECT_TRUE(model.showsDropIndicator(rows[2]));
  model.dragId = idAt(2);
  EXPECT_FALSE(model.showsDropIndicator(rows[2]));
  model.dragId.reset();
  EXPECT_TRUE(model.showsDropIndicator(rows[2]));
  model.setQuery("web");
  EXPECT_FALSE(model.showsDropIndicator(rows[2]));
}

}  // namespace
}  // namespace vorlix
