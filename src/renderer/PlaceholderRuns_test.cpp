/*
 * Feeds escape sequences and placeholder cells through a real terminal, takes a snapshot and scans
 * its first row. Each case lists the runs expected, written as text by runName, and the warnings
 * expected. The marks come from a table built here out of the Unicode properties, so positions in
 * the cases refer to that table. One further mark is kept outside it to act as an invalid one.
 */
#include "renderer/PlaceholderRuns.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "support/LogCapture.h"
#include "terminal/Terminal.h"
#include "terminal/TerminalStream.h"
#include "terminal/unicode/Properties.h"

namespace nimbrel::renderer {
namespace {

using ::testing::ElementsAreArray;

// A stand-in for the table: the first 300 combining marks of the Unicode
// tables from U+0300 on, long enough for positions past 255.
const std::vector<char32_t>& marks() {
  // Built once on first use; the spans that table() returns point into this vector, which lives
  // until the program ends.
  static const std::vector<char32_t> table = [] {
    std::vector<char32_t> found;
    // Stops at 301 marks: positions 0 to 299 form the table and 300 is the mark outside it. Going
    // upwards through the code points also gives the ascending order that the binary search needs.
    for (char32_t cp = 0x300; found.size() < 301; ++cp) {
      const auto properties = terminal::unicode::Properties::get(cp);
      if (properties.graphemeClass() == terminal::unicode::GraphemeClass::extend && properties.width() == 0) {
        found.push_back(cp);
      }
    }
    return found;
  }();
  return table;
}
// The last mark found is left out of the table: a combining mark it lacks.
std::span<const char32_t> table() { return std::span(marks()).first(300); }

// Encodes one code point in one to four bytes. U+0305, for example, takes the two-byte branch:
// 0xC0 | 0x0C and 0x80 | 0x05 give CC 85.
std::string utf8(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
  return out;
}

// A placeholder cell carrying the marks at these table positions.
std::string cell(std::vector<std::size_t> positions = {}) {
  std::string out = utf8(0x10EEEE);
  // Looks up marks() rather than table(), so position 300 would also be accepted here.
  for (std::size_t at : positions) out += utf8(marks()[at]);
  return out;
}

// Shows the combined image id, so a high byte appears in the number, and "-" for a run without a
// placement id.
std::string runName(const PlaceholderRun& run) {
  return fmt::format("id {} place {} row {} col {} len {} at {}", run.imageId(),
                     run.placement_id ? std::to_string(*run.placement_id) : "-", run.row, run.column, run.length,
                     run.x);
}

TEST(PlaceholderRuns, CellsGroupIntoRunsByImagePlacementRowColumnAndHighByte) {
  // The scanner logs code points in upper-case hexadecimal, so the expected text is formatted the
  // same way.
  const std::string bad_mark = fmt::format("{:X}", std::uint32_t(marks()[300]));
  const std::string mark_260 = fmt::format("{:X}", std::uint32_t(marks()[260]));
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> runs;
    std::vector<std::string> warnings;
  };
  // In "high byte", the mark at position 2 gives 2 * 16777216 + 5 = 33554437, and the cells after
  // it inherit that byte until "x" ends the run. Later, the explicit 0 in the last cell starts a
  // new run because the run before it has no high byte. In "columns in sequence", column 3 breaks
  // the sequence after 1, and the last cell, with no column mark, continues as column 4.
  const std::vector<Case> cases{
      {"marks left out continue", "\x1b[38;5;5m" + cell() + cell() + cell() + "x" + cell(),
       {"id 5 place - row 0 col 0 len 3 at 0", "id 5 place - row 0 col 0 len 1 at 4"}, {}},
      {"a new row", "\x1b[38;5;5m" + cell({0}) + cell({0}) + cell({1}) + cell(),
       {"id 5 place - row 0 col 0 len 2 at 0", "id 5 place - row 1 col 0 len 2 at 2"}, {}},
      {"columns in sequence", "\x1b[38;5;5m" + cell({0, 0}) + cell({0, 1}) + cell({0, 3}) + cell({0}),
       {"id 5 place - row 0 col 0 len 2 at 0", "id 5 place - row 0 col 3 len 2 at 2"}, {}},
      {"rgb id and placement id", "\x1b[38;2;1;2;3;58;5;7m" + cell() + "\x1b[58;5;8m" + cell() + "\x1b[59m" + cell(),
       {"id 66051 place 7 row 0 col 0 len 1 at 0", "id 66051 place 8 row 0 col 0 len 1 at 1",
        "id 66051 place - row 0 col 0 len 1 at 2"}, {}},
      {"high byte", "\x1b[38;5;5m" + cell({0, 0, 2}) + cell({0, 1}) + cell() + "x" + cell({0, 0}) + cell({0, 1, 0}),
       {"id 33554437 place - row 0 col 0 len 3 at 0", "id 5 place - row 0 col 0 len 1 at 4",
        "id 5 place - row 0 col 1 len 1 at 5"}, {}},
      {"marks not in the table", "\x1b[38;5;5m" + cell() + utf8(0x10EEEE) + utf8(marks()[300]) + utf8(marks()[300]) + utf8(marks()[300]),
       {"id 5 place - row 0 col 0 len 2 at 0"},
       {"warning(kitty_gfx): virtual placement with invalid row diacritic cp=" + bad_mark,
        "warning(kitty_gfx): virtual placement with invalid col diacritic cp=" + bad_mark,
        "warning(kitty_gfx): virtual placement with invalid high diacritic cp=" + bad_mark}},
      {"a high mark past 255 is absent", "\x1b[38;5;5m" + cell({0, 0, 0}) + cell({0, 1, 260}),
       {"id 5 place - row 0 col 0 len 2 at 0"},
       {"warning(kitty_gfx): virtual placement with invalid high diacritic cp=" + mark_260 + " value=260"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ten columns hold the longest case on the first row, so no run is split by wrapping.
    auto term = terminal::Terminal::init(heapAllocator(), {.cols = 10, .rows = 2});
    ASSERT_TRUE(term);
    terminal::TerminalStream stream{terminal::StreamHandler(*term)};
    stream.nextSlice(c.input);
    terminal::RenderSnapshot snapshot(heapAllocator());
    ASSERT_TRUE(snapshot.update(*term));
    const auto& row = snapshot.rowList()[0];
    // Confirms that the terminal flagged the row as holding placeholders before the scan is
    // judged.
    EXPECT_TRUE(row.raw.kittyPlaceholder());

    // Capturing starts after the terminal has handled the input, so the lines compared below come
    // from the scan alone.
    testing::LogCapture captured;
    std::vector<std::string> runs;
    scanPlaceholderRow(row, table(), [&](const PlaceholderRun& run) { runs.push_back(runName(run)); });
    EXPECT_THAT(runs, ElementsAreArray(c.runs));
    // Compares the full list in order, so a case with no warnings also fails on an unexpected one.
    EXPECT_THAT(captured.lines(), ElementsAreArray(c.warnings));
  }
}

}  // namespace
}  // namespace nimbrel::renderer
