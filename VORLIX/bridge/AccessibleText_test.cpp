/*
 * Checks the offsets, lines, cells and ranges of the accessible text, first on strings given by
 * hand and then on the pane of a real shell. The string tests compare against offsets counted in
 * UTF-16 units. The pane tests run commands that end in a long sleep, so that the pane's process
 * stays, and those that read output first run the test's queue until it shows.
 */
#include "bridge/AccessibleText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceCommands.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;

TEST(AccessibleText, WithoutTextThereIsNothingToRead) {
  // A selection is given but must not show, since there is no text to hold it.
  const AccessibleText text("", {}, "stale");
  EXPECT_EQ(text.value(), "");
  EXPECT_EQ(text.characterCount(), 0u);
  EXPECT_EQ(text.visibleCharacterRange(), (TextRange{0, 0}));
  EXPECT_EQ(text.selectedText(), std::nullopt);
  EXPECT_EQ(text.lineForIndex(0), 0u);
  EXPECT_EQ(text.stringForRange({0, 1}), std::nullopt);
}

TEST(AccessibleText, CountsAndRangesAreUtf16UnitsOfTheWholeText) {
  // "é" is one unit of two bytes, "𝄞" two units of four bytes.
  const AccessibleText text("a\xC3\xA9\n\xF0\x9D\x84\x9E" "b");
  EXPECT_EQ(text.characterCount(), 6u);
  EXPECT_EQ(text.visibleCharacterRange(), (TextRange{0, 6}));
  struct Case {
    TextRange range;
    std::optional<std::string> string;
  };
  // Units: a is 0, é 1, the newline 2, the clef 3 and 4, b 5. The range {5, 2} ends at 7, past the
  // 6 units there are.
  const Case cases[] = {
      {{0, 0}, ""},
      {{0, 2}, "a\xC3\xA9"},
      {{3, 2}, "\xF0\x9D\x84\x9E"},
      {{5, 1}, "b"},
      {{0, 6}, text.value()},
      {{6, 0}, ""},
      {{5, 2}, std::nullopt},
      {{7, 0}, std::nullopt},
      {{4, 1}, std::nullopt},  // half of a surrogate pair
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text.stringForRange(c.range), c.string) << c.range.location << "+" << c.range.length;
  }
}

TEST(AccessibleText, TheLineOfAnIndexCountsTheNewlinesBeforeIt) {
  const AccessibleText text("ab\ncd\r\n\xE2\x80\xA8" "e");
  // The carriage return at 5, the line feed at 6 and the line separator at 7 are a newline each,
  // so the answers climb 1, 2, 3, 4 over the indexes 5 to 8.
  const std::size_t lines[] = {0, 0, 0, 1, 1, 1, 2, 3, 4, 4};
  for (std::size_t index = 0; index < std::size(lines); ++index) {
    EXPECT_EQ(text.lineForIndex(index), lines[index]) << index;
  }
  EXPECT_EQ(text.lineRange(0), (TextRange{0, 3}));
  EXPECT_EQ(text.lineRange(2), (TextRange{0, 3}));
  EXPECT_EQ(text.lineRange(3), (TextRange{3, 3}));
  EXPECT_EQ(text.lineRange(8), (TextRange{8, 1}));
  EXPECT_EQ(text.lineRange(9), (TextRange{8, 1}));
}

TEST(AccessibleText, ViewportCellsFindTheirOffsetsFromTheTextsEnd) {
  // Four columns: "wrapped" takes rows 1 and 2, the wide "中" two cells,
  // and the two empty rows at the end are not in the text.
  const AccessibleText text("old\nwrapped\nx\xE4\xB8\xADy", {"wrap", "ped", "x\xE4\xB8\xADy", "", ""});
  struct Case {
    ViewportCell cell;
    std::optional<std::size_t> offset;
  };
  // In the screen text "wrapped" takes 4 to 10, its newline 11, x 12, the wide character 13 and y
  // 14. Column 3 of "ped" lies past its text and gives the row's end, 11.
  const Case cases[] = {
      {{0, 0}, 4},          {{3, 0}, 7},           {{0, 1}, 8},           {{3, 1}, 11},
      {{0, 2}, 12},         {{1, 2}, 13},          {{2, 2}, 13},          {{3, 2}, 14},
      {{0, 3}, std::nullopt}, {{1, 4}, std::nullopt}, {{0, 5}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text.offsetOfCell(c.cell), c.offset) << c.cell.column << "," << c.cell.row;
    // Column 2 is the second half of the wide character; its offset 13 leads back to column 1, so
    // the round trip does not hold there.
    if (c.offset && c.cell.column != 2) {
      EXPECT_EQ(text.cellOfOffset(*c.offset), c.cell) << *c.offset;
    }
  }
  EXPECT_EQ(text.cellOfOffset(0), std::nullopt);
  // Offset 15 is the text's end: cells of 1, 2 and 1 columns put it at column 4.
  EXPECT_EQ(text.cellOfOffset(15), (ViewportCell{4, 2}));
  // The viewport showing something else places nothing.
  EXPECT_EQ(AccessibleText("old\nnew", {"old", ""}).offsetOfCell({0, 0}), std::nullopt);
}

TEST(AccessibleText, TheSelectedRangeIsFoundAtTheSelectionsFirstOrLastCell) {
  const std::vector<std::string> rows = {"$ echo hi", "hi", "$"};
  struct Case {
    std::optional<std::string> selection;
    ViewportCell first, last;
    TextRange range;
    const char* why;
  };
  // The command's hi is at 7, the output's at 10, and the text ends at 14. In the fourth case the
  // first cell holds "$", so the range comes from the end: 14 - 9 = 5.
  const Case cases[] = {
      {"hi", {0, 1}, {1, 1}, {10, 2}, "the output's hi"},
      {"hi", {7, 0}, {8, 0}, {7, 2}, "the command's hi"},
      {"$ echo hi\nhi", {0, 0}, {1, 1}, {0, 12}, "over a newline"},
      {"o hi\nhi\n$", {0, 0}, {0, 2}, {5, 9}, "started above the viewport: found by its end"},
      {"$ echo hi\nhi\n$", {0, 0}, {8, 2}, {0, 14}, "ending past the last row's text"},
      {"hi", {0, 0}, {0, 2}, {}, "neither end holds it"},
      {std::nullopt, {0, 1}, {1, 1}, {}, "no selection"},
  };
  for (const Case& c : cases) {
    const AccessibleText text("$ echo hi\nhi\n$", rows, c.selection);
    EXPECT_EQ(text.selectedRange(c.first, c.last), c.range) << c.why;
  }
}

// A pane of a real shell, on a queue of the test's.
class PaneContents : public ::testing::Test {
 protected:
  // The pane goes while the queue and the app still live, and anything its end posts to the queue
  // is run before they go.
  void TearDown() override {
    pane.reset();
    queue.runUntilIdle();
  }

  void start(const std::string& command) {
    SurfaceConfiguration configuration;
    configuration.command = command;
    pane = SurfaceViewModel::create(*app, configuration);
    ASSERT_NE(pane->surface(), nullptr);
    reads = pane->contentsReadFromCore.connect([this] { ++coreReads; });
  }

  bool waitFor(const std::function<bool()>& holds) { return queue.runUntil(holds); }

  // Members are destroyed in reverse order, so the queue and the folder outlive the app and the
  // pane declared after them.
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> pane;
  Connection reads;
  int coreReads = 0;
};

TEST_F(PaneContents, EachCacheReadsTheCoreOnceInHalfASecond) {
  start("/bin/sh -c 'printf \"one\\ntwo\"; exec sleep 1000'");
  ASSERT_TRUE(waitFor([&] { return testing::viewportText(pane->surface()).find("two") != std::string::npos; }));
  for (CachedValue<std::string>* cache : {&*pane->cachedScreenContents, &*pane->cachedVisibleContents}) {
    // The count starts afresh for each cache. Two gets in a row must cost one read; the pause of
    // 600 ms outlasts the half second, so the third get makes the second read.
    coreReads = 0;
    const std::string first = cache->get();
    EXPECT_EQ(cache->get(), first);
    EXPECT_EQ(coreReads, 1);
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(cache->get(), first);
    EXPECT_EQ(coreReads, 2);
  }
}

TEST_F(PaneContents, TheScreenHoldsTheScrollbackAndTheViewportOneLinePerRow) {
  start("/bin/sh -c 'seq 1 100; printf \"%0200d\" 0; exec sleep 1000'");
  ASSERT_TRUE(waitFor(
      [&] { return testing::viewportText(pane->surface()).find(std::string(200, '0')) != std::string::npos; }));
  const nimbrel_surface_size_s size = nimbrel_surface_size(pane->surface());
  // Fewer than 200 columns make the zeros wrap, which the checks below need: joined in the
  // screen's text, split over rows in the visible one.
  ASSERT_LT(size.columns, 200);
  std::string seq;
  for (int n = 1; n <= 100; ++n) seq += std::to_string(n) + "\n";
  EXPECT_EQ(pane->cachedScreenContents->get(), seq + std::string(200, '0'));

  const std::string visible = pane->cachedVisibleContents->get();
  EXPECT_EQ(std::count(visible.begin(), visible.end(), '\n'), size.rows - 1);
  // The wrapped zeros end the viewport, on rows of their own.
  std::vector<std::string> rows;
  for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
    end = visible.find('\n', start);
    rows.push_back(visible.substr(start, end - start));
  }
  std::string zeros;
  // Collects rows from the bottom up, so each goes in front of the ones before. The 1 of "100"
  // ends the loop; an empty row would pass and add nothing.
  while (rows.back().find_first_not_of('0') == std::string::npos) {
    zeros.insert(0, rows.back());
    rows.pop_back();
  }
  EXPECT_EQ(zeros, std::string(200, '0')) << visible;
  EXPECT_EQ(rows.back(), "100");
}

TEST_F(PaneContents, TheCachesDoNotKeepThePaneAlive) {
  start("sleep 1000");
  // A strong reference to the pane held by one of its caches would keep this pointer from
  // expiring.
  std::weak_ptr<SurfaceViewModel> weak = pane;
  pane.reset();
  queue.runUntilIdle();
  EXPECT_TRUE(weak.expired());
}

TEST_F(PaneContents, TheSelectionAndTheCursorArePlacedInTheScreensText) {
  start("/bin/sh -c 'seq 1 60; printf \"pick me\"; exec sleep 1000'");
  ASSERT_TRUE(waitFor([&] { return testing::viewportText(pane->surface()).find("me") != std::string::npos; }));
  ASSERT_TRUE(performSurfaceAction(*pane, "selectAll:"));
  ASSERT_TRUE(waitFor([&] { return pane->selectionText().has_value(); }));
  EXPECT_EQ(AccessibleText::of(*pane).selectedText(), std::nullopt) << "read only when asked for";
  const AccessibleText text = AccessibleText::of(*pane, AccessibleText::Selection::with);
  EXPECT_EQ(text.selectedText(), text.value());
  // The selection starts above the viewport, so a range of its length from the first visible cell
  // would overrun the text; the match comes from its last cell.
  const TextRange range = accessibleSelectedRange(*pane, text);
  EXPECT_EQ(text.stringForRange(range), text.value());
  // The cursor waits after "pick me".
  EXPECT_EQ(accessibleCursorOffset(*pane, text), text.characterCount());
  // The last two characters are the e and the m of "me", neighbours in one row: same top, the
  // later one further right.
  const std::optional<Rect> last = accessibleCharacterRect(*pane, text, text.characterCount() - 1);
  const std::optional<Rect> before = accessibleCharacterRect(*pane, text, text.characterCount() - 2);
  ASSERT_TRUE(last && before);
  EXPECT_GT(last->minX(), before->minX());
  EXPECT_EQ(last->minY(), before->minY());
  EXPECT_EQ(accessibleCharacterRect(*pane, text, 0), std::nullopt) << "the first row is scrolled off";
}

}  // namespace
}  // namespace vorlix
