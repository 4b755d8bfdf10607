#pragma once

// For tests: a screen of its own, and its rows as text.

#include <cstdint>
#include <string>
#include <vector>

#include "tui/Screen.h"

namespace nimbrel::tui::testing {

// A screen of its own, every cell the default blank.
struct TestScreen {
  TestScreen(std::uint16_t width, std::uint16_t height) : cells(std::size_t(width) * height) {
    screen.cells = cells;
    screen.width = width;
    screen.height = height;
    screen.width_method = WidthMethod::unicode;
  }

  // The graphemes of a row, a never written cell as "."; a wide
  // character's second cell is left out of the row's text.
  std::string row(std::uint16_t y) {
    std::string text;
    for (std::uint16_t x = 0; x < screen.width; ++x) {
      const Cell& cell = screen.at(x, y);
      text += cell.char_.grapheme == Cell{}.char_.grapheme && cell.style == Style{} ? std::string(".")
                                                                                     : std::string(cell.char_.grapheme);
    }
    return text;
  }
  std::vector<std::string> rows() {
    std::vector<std::string> all;
    for (std::uint16_t y = 0; y < screen.height; ++y) all.push_back(row(y));
    return all;
  }

  std::vector<Cell> cells;
  Screen screen;
};

}  // namespace nimbrel::tui::testing
