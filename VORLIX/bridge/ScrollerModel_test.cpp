#include "bridge/ScrollerModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlix {
namespace {

struct Shown {
  std::uint64_t maximum, page, value;
  std::optional<std::uint64_t> lastSentRow;

  friend bool operator==(const Shown&, const Shown&) = default;
};

Shown shown(const ScrollerModel& model) { return {model.maximum(), model.page(), model.value(), model.lastSentRow()}; }

void PrintTo(const Shown& s, std::ostream* out) {
  *out << "max " << s.maximum << " page " << s.page << " value " << s.value << " last "
       << (s.lastSentRow ? std::to_string(*s.lastSentRow) : "none");
}

// Reports in the core's terms, and what the scroller then shows; the range
// of top rows is total − len, the value the top row.
TEST(ScrollerModel, ShowsEachReportWithinItsRange) {
  struct Case {
    Action::Scrollbar report;
    Shown expected;
  };
  const std::vector<Case> cases = {
      {{100, 40, 30}, {70, 30, 40, 40}},
      {{100, 70, 30}, {70, 30, 70, 70}},  // the bottom
      {{100, 0, 30}, {70, 30, 0, 0}},
      {{24, 0, 24}, {0, 24, 0, 0}},       // no scrollback yet
      {{10, 8, 5}, {5, 5, 5, 5}},         // past the end: held to the last top row
      {{10, 3, 50}, {0, 10, 0, 0}},       // more visible rows than there are
      {{0, 0, 0}, {0, 0, 0, 0}},
      {{UINT64_MAX, UINT64_MAX, 1}, {UINT64_MAX - 1, 1, UINT64_MAX - 1, UINT64_MAX - 1}},
  };
  for (const Case& c : cases) {
    ScrollerModel model;
    model.report(c.report);
    EXPECT_EQ(shown(model), c.expected) << c.report.total << " " << c.report.offset << " " << c.report.len;
  }
}

TEST(ScrollerModel, DragSendsOnlyRowsNotExchangedAlready) {
  ScrollerModel model;
  model.report({100, 40, 30});
  model.setLiveScrolling(true);
  EXPECT_EQ(model.userScrolled(40), std::nullopt) << "the row the core reported is not echoed";
  EXPECT_EQ(model.userScrolled(39), "scroll_to_row:39");
  EXPECT_EQ(model.userScrolled(39), std::nullopt);
  EXPECT_EQ(model.userScrolled(0), "scroll_to_row:0");
  EXPECT_EQ(model.lastSentRow(), 0u);
}

TEST(ScrollerModel, ReportDuringDragMovesOnlyTheRange) {
  ScrollerModel model;
  model.report({100, 40, 30});
  model.setLiveScrolling(true);
  ASSERT_EQ(model.userScrolled(20), "scroll_to_row:20");
  model.report({200, 170, 30});  // output arrives while dragging
  EXPECT_EQ(shown(model), (Shown{170, 30, 20, 20}));
  model.report({40, 10, 30});  // the scrollback was cleared under the thumb
  EXPECT_EQ(shown(model), (Shown{10, 30, 10, 20}));
  model.setLiveScrolling(false);
  model.report({200, 170, 30});
  EXPECT_EQ(shown(model), (Shown{170, 30, 170, 170}));
  EXPECT_EQ(model.userScrolled(170), std::nullopt);
}

TEST(ScrollerModel, SendsASizeOnlyWithBothSides) {
  EXPECT_EQ(ScrollerModel::sizeToSend({0, 0}), std::nullopt);
  EXPECT_EQ(ScrollerModel::sizeToSend({640, 0}), std::nullopt);
  EXPECT_EQ(ScrollerModel::sizeToSend({0, 480}), std::nullopt);
  EXPECT_EQ(ScrollerModel::sizeToSend({640, 480}), (Size{640, 480}));
}

}  // namespace
}  // namespace vorlix
