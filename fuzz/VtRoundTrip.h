#pragma once

// The VT round trip the formatter tests check: a screen's active area
// written as VT, with the cursor's extras, and replayed into a fresh terminal
// of the same size gives back the same cells, cursor position, style,
// protection and character sets.
//
// Intended differences, not compared, besides those the tests list (wrap
// flags, pending wrap, hyperlinks, blanks written as spaces):
// - A row without text is a blank line in every form: the background
//   colours of its cells do not come back.
// - A spacer head before a wrapped wide character comes back in the style
//   the wide character is printed with.
// - A screen whose soft wraps do not each join two rows with text is not
//   compared at all (see softWrapsIntact).

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "FuzzTerminal.h"
#include "base/TestWriters.h"
#include "terminal/Selection.h"
#include "terminal/TerminalStream.h"
#include "terminal/TestPage.h"
#include "terminal/formatter/ScreenFormatter.h"

namespace nimbrel::fuzzing {

// A terminal and what the terminal-only stream fed it.
class FedTerminal {
 public:
  FedTerminal(const terminal::Terminal::Options& options, std::string_view bytes) : terminal(make(options)) {
    terminal::TerminalStream<terminal::StreamHandler> stream{terminal::StreamHandler(terminal)};
    stream.nextSlice(bytes);
  }

  terminal::Terminal terminal;

 private:
  static terminal::Terminal make(const terminal::Terminal::Options& options) {
    Result<terminal::Terminal> made = terminal::Terminal::init(terminalAllocator(), options);
    if (!made) broken("terminal", "init failed");
    return std::move(*made);
  }
};

// A row of the active area.
struct ActiveRow {
  const terminal::Page& page;
  std::uint16_t y;  // in the page
  std::span<const terminal::Cell> cells;

  ActiveRow(const terminal::Screen& screen, std::uint32_t active_y)
      : ActiveRow(*screen.pages.pin({terminal::point::Tag::active, 0, active_y})) {}

  bool hasText() const {
    return std::ranges::any_of(cells, [](const terminal::Cell& cell) { return cell.hasText(); });
  }
  const terminal::Row& row() const { return page.getRow(y); }

 private:
  explicit ActiveRow(const terminal::Pin& pin)
      : page(pin.node->page), y(pin.y), cells(page.getCells(page.getRow(pin.y))) {}
};

// What a cell shows, as far as VT output carries it: no hyperlink; a narrow
// cell without text, styled or not, or one holding only a background colour
// reads as a space, as VT output writes it; in a row without text every
// cell reads as blank.
struct Shown {
  char32_t codepoint = U' ';
  std::span<const char32_t> extra;
  terminal::Cell::Wide wide = terminal::Cell::Wide::narrow;
  terminal::Style style;

  Shown(const terminal::Page& page, const terminal::Cell& cell, bool blank_row) {
    using terminal::Cell;
    if (blank_row) return;
    switch (cell.contentTag()) {
      case Cell::ContentTag::bg_color_palette:
        style.bg_color = terminal::Style::Color::fromPalette(cell.colorPalette());
        return;
      case Cell::ContentTag::bg_color_rgb:
        style.bg_color = terminal::Style::Color::fromRgb(cell.colorRgb());
        return;
      case Cell::ContentTag::codepoint:
      case Cell::ContentTag::codepoint_grapheme:
        break;
    }
    wide = cell.wide();
    if (cell.hasText() || wide != Cell::Wide::narrow) codepoint = cell.codepoint();
    if (wide == Cell::Wide::spacer_head) return;
    if (cell.styleId() != 0) style = page.styles.get(page.memory.data(), cell.styleId());
    extra = page.lookupGrapheme(cell).value_or(std::span<const char32_t>{});
  }

  bool operator==(const Shown& other) const {
    return codepoint == other.codepoint && std::ranges::equal(extra, other.extra) && wide == other.wide &&
           style == other.style;
  }
};

// Whether every soft wrap in the active area joins two rows with text, the
// second marked as the continuation of the first. Unwrapped output joins
// wrapped rows and writes a line end for a row without text, so a blank row
// inside a wrapped line, or a continuation under a row that did not wrap (a
// wrap on the bottom row below the scrolling region; a region scrolled
// through a wrapped line), replays on other rows.
inline bool softWrapsIntact(const terminal::Screen& screen) {
  for (std::uint32_t y = 0; y + 1 < screen.rows(); ++y) {
    const ActiveRow row(screen, y);
    const ActiveRow next(screen, y + 1);
    const bool wraps = row.row().wrap();
    if (wraps != next.row().cont() || (wraps && !(row.hasText() && next.hasText()))) return false;
  }
  return true;
}

// The active area as the round-trip tests write it.
inline std::string activeAreaAsVt(const terminal::Screen& screen) {
  using namespace terminal::formatter;
  const auto corner = [&](std::uint16_t x, std::uint32_t y) {
    return *screen.pages.pin({terminal::point::Tag::active, x, y});
  };
  ScreenFormatter f;
  f.screen = &screen;
  f.opts.emit = Format::vt;
  f.opts.unwrap = true;
  f.content.selection = terminal::Selection::untracked(
      corner(0, 0), corner(std::uint16_t(screen.cols() - 1), screen.rows() - 1u), false);
  f.extra = {.cursor = true, .style = true, .protection = true, .charsets = true};
  input::testing::StringWriter out;
  if (!f.format(out)) broken("round trip", "format failed");
  return out.text;
}

// Control bytes and bytes above ASCII as \xNN, for a report.
inline std::string escaped(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = std::uint8_t(c);
    text += byte >= 0x20 && byte < 0x7F ? std::string(1, c) : fmt::format("\\x{:02X}", byte);
  }
  return text;
}

// Left out of coverage: the oracle's branches would only steer the search
// astray, and tracing its compares would cost more than the formatting.
[[clang::noinline, clang::no_sanitize("coverage")]] inline void requireSameCells(const terminal::Screen& original,
                                                                                 const terminal::Screen& copy,
                                                                                 std::string_view vt) {
  using terminal::Cell;
  for (std::uint32_t y = 0; y < original.rows(); ++y) {
    const ActiveRow want(original, y);
    const ActiveRow got(copy, y);
    const bool blank_row = !want.hasText();
    for (std::uint16_t x = 0; x < original.cols(); ++x) {
      const Cell& a = want.cells[x];
      const Cell& b = got.cells[x];
      // Most cells are empty in the copy and blank or empty in the original,
      // or hold the same unstyled code point in both.
      if (b.word == 0 && (blank_row || a.word == 0)) continue;
      const bool plain = a.styleId() == 0 && a.contentTag() == Cell::ContentTag::codepoint;
      if (!blank_row && plain && a.word == b.word) continue;
      if (Shown(got.page, b, false) == Shown(want.page, a, blank_row)) continue;
      std::ostringstream out;
      out << "cell " << x << "," << y << (blank_row ? " of a row without text" : "") << " was ";
      PrintTo(terminal::readCell(want.page, want.y, x), &out);
      out << " and came back ";
      PrintTo(terminal::readCell(got.page, got.y, x), &out);
      out << " from " << escaped(vt);
      broken("round trip", out.str());
    }
  }
}

inline void requireRoundTrip(const terminal::Terminal::Options& options, const terminal::Screen& original) {
  if (!softWrapsIntact(original)) return;
  const std::string vt = activeAreaAsVt(original);
  const FedTerminal replayed(options, vt);
  requireIntact(replayed.terminal);
  const terminal::Screen& copy = replayed.terminal.screen();
  requireSameCells(original, copy, vt);
  const terminal::Screen::Cursor& a = original.cursor;
  const terminal::Screen::Cursor& b = copy.cursor;
  if (a.x != b.x || a.y != b.y) broken("round trip", "cursor position differs");
  if (!(a.style == b.style)) broken("round trip", "cursor style differs");
  if (a.protected_ != b.protected_) broken("round trip", "cursor protection differs");
  if (!(a.charset == b.charset)) broken("round trip", "character sets differ");
}

}  // namespace nimbrel::fuzzing
