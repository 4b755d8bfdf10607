#pragma once

// For printing tests: printing with the screen checked after every code
// point, and rows of the active area read back as what their cells show.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "terminal/Terminal.h"
#include "terminal/TestScreen.h"

namespace nimbrel::terminal {

// Prints `text` code point by code point, expecting each print to succeed
// and the screen to be intact after it.
inline void printChecked(Terminal& terminal, std::u32string_view text) {
  for (const char32_t codepoint : text) {
    const auto where = fmt::format("after U+{:04X}", std::uint32_t(codepoint));
    ASSERT_TRUE(terminal.print(codepoint)) << where;
    ASSERT_EQ(checkIntegrity(terminal.screen()), std::nullopt) << where;
  }
}

inline CellContent cellOf(std::u32string text, Cell::Wide wide) {
  CellContent content;
  content.text = std::move(text);
  content.wide = wide;
  return content;
}
inline CellContent narrow(std::u32string text = {}) { return cellOf(std::move(text), Cell::Wide::narrow); }
inline CellContent wide(std::u32string text) { return cellOf(std::move(text), Cell::Wide::wide); }
inline CellContent tail() { return cellOf({}, Cell::Wide::spacer_tail); }
inline CellContent head() { return cellOf({}, Cell::Wide::spacer_head); }

// Puts the cursor at column x, row y, as cursor positioning does: no wrap
// is pending afterwards.
inline void moveCursor(Terminal& terminal, std::uint16_t x, std::uint16_t y) {
  terminal.screen().cursorAbsolute(grid::Row(y), grid::Column(x));
  terminal.screen().cursor.pending_wrap = false;
}

// A test name made of the case's description.
inline std::string caseName(std::string_view description) {
  std::string name;
  for (const char c : description) name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  return name;
}

// The cells of row y of the active area.
inline std::vector<CellContent> activeRow(const Screen& screen, std::uint32_t y) {
  std::vector<CellContent> cells;
  for (std::uint16_t x = 0; x < screen.cols(); ++x) cells.push_back(readActive(screen, x, y));
  return cells;
}

// The row word of row y of the active area.
inline const Row& activeRowWord(const Screen& screen, std::uint32_t y) {
  const Pin pin = *screen.pages.pin({point::Tag::active, 0, y});
  return pin.node->page.getRow(pin.y);
}

}  // namespace nimbrel::terminal
