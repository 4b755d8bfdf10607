#pragma once

// For resize tests: a terminal whose rows hold every kind of cell content,
// every row of a page list read back as what it shows, and a check of each
// page of a list.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "terminal/PageListIntegrity.h"
#include "terminal/Terminal.h"
#include "terminal/TestScreen.h"

namespace nimbrel::terminal {

struct RowContent {
  std::vector<CellContent> cells = {};
  bool wrap = false;
  bool cont = false;

  bool operator==(const RowContent&) const = default;
};

inline void PrintTo(const RowContent& row, std::ostream* out) {
  std::string text;
  for (const CellContent& cell : row.cells) {
    text += cell.text.empty() ? std::string(cell.wide == Cell::Wide::narrow ? "." : "_")
                              : fmt::format("{}", char(cell.text.front() < 0x80 ? cell.text.front() : '*'));
  }
  *out << text << (row.wrap ? " wrap" : "") << (row.cont ? " cont" : "");
}

// Every row of the list, top to bottom, as its cells show it.
inline std::vector<RowContent> contentOf(const PageList& list) {
  std::vector<RowContent> rows;
  for (const PageList::Node* node = list.first; node != nullptr; node = node->next) {
    const Page& page = node->page;
    for (std::uint16_t y = 0; y < page.size.rows; ++y) {
      RowContent row{.wrap = page.getRow(y).wrap(), .cont = page.getRow(y).cont()};
      for (std::uint16_t x = 0; x < page.size.cols; ++x) row.cells.push_back(readCell(page, y, x));
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

// The list's own check, then each page's: its tables agree with its cells,
// it shows the list's width, and its cells past that width are zero, as a
// wider grid will find them.
inline std::optional<std::string> checkListAndPages(const PageList& list) {
  if (std::optional<std::string> found = checkIntegrity(list)) return found;
  std::size_t index = 0;
  for (const PageList::Node* node = list.first; node != nullptr; node = node->next, ++index) {
    const Page& page = node->page;
    if (std::optional<std::string> found = checkIntegrity(page)) return fmt::format("page {}: {}", index, *found);
    if (page.size.cols != list.cols) {
      return fmt::format("page {}: {} columns in a list of {}", index, page.size.cols, list.cols);
    }
    for (std::uint16_t y = 0; y < page.size.rows; ++y) {
      const Cell* cells = page.getCells(page.getRow(y)).data();
      for (std::uint16_t x = page.size.cols; x < page.capacity.cols; ++x) {
        if (cells[x].word != 0) return fmt::format("page {}: row {} column {} past the width is not zero", index, y, x);
      }
    }
  }
  return std::nullopt;
}

#define EXPECT_LIST_INTACT(list) EXPECT_EQ(::nimbrel::terminal::checkListAndPages(list), std::nullopt)
#define ASSERT_LIST_INTACT(list) ASSERT_EQ(::nimbrel::terminal::checkListAndPages(list), std::nullopt)

// Prints `lines` lines of text with styles, hyperlinks, combining marks and
// wide characters; every sixth line ends with a wide character that does
// not fit and wraps with a spacer head. The cursor then holds no style or
// hyperlink, so the pages alone hold references.
inline void printSample(Terminal& terminal, std::size_t lines) {
  Screen& screen = terminal.screen();
  for (std::size_t i = 0; i < lines; ++i) {
    const Style style = i % 3 == 0 ? Style{} : foreground({std::uint8_t(i % 7), 40, std::uint8_t(i % 5)});
    ASSERT_TRUE(screen.setStyleOrDefault(style));
    if (i % 4 == 1) {
      ASSERT_TRUE(screen.startHyperlink(fmt::format("https://example.com/{}", i % 9), std::nullopt));
    }
    const std::string text = i % 6 == 2 ? std::string(terminal.cols - 1u, '-') + "\u4E2D\u4E2D end"
                                        : fmt::format("line {} e\u0301 \u4E2D x", i);
    ASSERT_TRUE(terminal.printString(text + "\n"));
    screen.endHyperlink();
  }
  ASSERT_TRUE(screen.setStyleOrDefault({}));
}

}  // namespace nimbrel::terminal
