#pragma once

// For tests: a terminal driven by the terminal-only stream, with a handler
// that records its replies, and readers of what the screen shows.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/TerminalStream.h"
#include "terminal/TestScreen.h"

namespace nimbrel::terminal {

// A handler whose write_pty collects every reply.
struct RecordingHandler : StreamHandler {
  explicit RecordingHandler(Terminal& terminal) : StreamHandler(terminal) {}
  std::string replies;
  // Sets write_pty to record; the other callbacks stay as the test sets them.
  void record() {
    write_pty = [](StreamHandler& self, std::string_view bytes) {
      static_cast<RecordingHandler&>(self).replies += bytes;
    };
  }
};

struct StreamTerminal {
  explicit StreamTerminal(std::uint16_t cols = 10, std::uint16_t rows = 5, Allocator& allocator = heapAllocator())
      : terminal(std::make_unique<Terminal>(*Terminal::init(allocator, {.cols = cols, .rows = rows}))),
        stream(RecordingHandler(*terminal)) {}

  void feed(std::string_view bytes) { stream.nextSlice(bytes); }
  Screen& screen() { return terminal->screen(); }
  RecordingHandler& handler() { return stream.handler; }

  std::unique_ptr<Terminal> terminal;
  TerminalStream<RecordingHandler> stream;
};

// The text of active row y, one character per cell, an empty cell as a space;
// trailing spaces trimmed.
inline std::u32string rowText(const Screen& screen, std::uint32_t y) {
  std::u32string text;
  for (std::uint16_t x = 0; x < screen.cols(); ++x) {
    const CellContent cell = readActive(screen, x, y);
    text += cell.text.empty() ? std::u32string(U" ") : cell.text;
  }
  return text.substr(0, text.find_last_not_of(U' ') + 1);
}

// Every cell of the active area, row by row.
inline std::vector<CellContent> activeCells(const Screen& screen) {
  std::vector<CellContent> cells;
  for (std::uint32_t y = 0; y < screen.rows(); ++y) {
    for (std::uint16_t x = 0; x < screen.cols(); ++x) cells.push_back(readActive(screen, x, y));
  }
  return cells;
}


// What a cell shows as far as VT output carries it, for comparing a screen
// with one that replayed its VT text: no hyperlink, an empty unstyled cell as
// a space, and a cell holding only a background as a space in that colour.
// Row y counts from the top of `region`.
inline CellContent shownByVt(const Screen& screen, std::uint16_t x, std::uint32_t y,
                             point::Tag region = point::Tag::active) {
  const Pin pin = *screen.pages.pin({region, x, y});
  const Page& page = pin.node->page;
  CellContent content = readCell(page, pin.y, pin.x);
  content.link.reset();
  const Cell& cell = page.getCells(page.getRow(pin.y))[pin.x];
  switch (cell.contentTag()) {
    case Cell::ContentTag::bg_color_palette:
      content.style.bg_color = Style::Color::fromPalette(cell.colorPalette());
      content.text = U" ";
      break;
    case Cell::ContentTag::bg_color_rgb:
      content.style.bg_color = Style::Color::fromRgb(cell.colorRgb());
      content.text = U" ";
      break;
    case Cell::ContentTag::codepoint:
    case Cell::ContentTag::codepoint_grapheme:
      if (content.text.empty() && content.wide == Cell::Wide::narrow && content.style.isDefault()) content.text = U" ";
      break;
  }
  return content;
}

}  // namespace nimbrel::terminal
