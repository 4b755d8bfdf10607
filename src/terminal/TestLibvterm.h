#pragma once

// For tests: libvterm, an independent terminal, as an oracle. Both it and our
// terminal are read into the same plain description of a cell, the part of a
// cell both of them model: text, width, the attributes libvterm keeps, and
// the colours.

#include <vterm.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "terminal/Screen.h"

namespace nimbrel::terminal {

// How many seeds a long random differential run takes: all of them, or,
// under the sanitizers, which slow it several times over, the first quarter.
constexpr std::uint32_t differentialSeeds(std::uint32_t count) {
#ifdef NIMBREL_SANITIZE
  return std::max<std::uint32_t>(count / 4, 1);
#else
  return count;
#endif
}

struct SeenColor {
  enum class Kind : std::uint8_t { none, palette, rgb };
  Kind kind = Kind::none;
  std::uint32_t value = 0;  // the palette index, or red | green << 8 | blue << 16

  bool operator==(const SeenColor&) const = default;
};

struct SeenCell {
  std::u32string text;
  int width = 1;
  bool bold = false;
  bool italic = false;
  bool blink = false;
  bool reverse = false;
  bool strike = false;
  int underline = 0;  // 0 none, 1 single, 2 double, 3 curly
  SeenColor fg;
  SeenColor bg;

  bool operator==(const SeenCell&) const = default;
};

inline std::string describe(const SeenColor& color) {
  switch (color.kind) {
    case SeenColor::Kind::none:
      return "default";
    case SeenColor::Kind::palette:
      return fmt::format("palette {}", color.value);
    case SeenColor::Kind::rgb:
      return fmt::format("rgb {:06x}", color.value);
  }
  return "?";
}

inline std::string describe(const SeenCell& cell) {
  std::string text;
  for (char32_t c : cell.text) text += fmt::format("U+{:04X} ", std::uint32_t(c));
  return fmt::format("{{{}width {} b{} i{} k{} r{} s{} u{} fg {} bg {}}}", text, cell.width, int(cell.bold),
                     int(cell.italic), int(cell.blink), int(cell.reverse), int(cell.strike), cell.underline,
                     describe(cell.fg), describe(cell.bg));
}

inline SeenColor seen(const Style::Color& color) {
  switch (color.tag) {
    case Style::Color::Tag::none:
      return {};
    case Style::Color::Tag::palette:
      return {SeenColor::Kind::palette, color.palette};
    case Style::Color::Tag::rgb:
      return {SeenColor::Kind::rgb, color.packedValue()};
  }
  return {};
}

// Our cell as libvterm would describe it. A cell holding only a background
// colour (as erasing in a coloured pen leaves) shows that colour.
inline SeenCell seenCell(const Page& page, const Row& row, std::uint16_t x) {
  const Cell& cell = page.getCells(row)[x];
  SeenCell seen_cell;
  if (cell.hasText()) seen_cell.text.push_back(cell.codepoint());
  if (const auto extra = page.lookupGrapheme(cell)) seen_cell.text.append(extra->begin(), extra->end());
  seen_cell.width = cell.wide() == Cell::Wide::wide ? 2 : 1;
  const Style style = cell.styleId() == 0 ? Style{} : page.styles.get(page.memory.data(), cell.styleId());
  seen_cell.bold = style.flags.has(Style::Flag::bold);
  seen_cell.italic = style.flags.has(Style::Flag::italic);
  seen_cell.blink = style.flags.has(Style::Flag::blink);
  seen_cell.reverse = style.flags.has(Style::Flag::inverse);
  seen_cell.strike = style.flags.has(Style::Flag::strikethrough);
  seen_cell.underline = int(style.flags.underline());
  seen_cell.fg = seen(style.fg_color);
  seen_cell.bg = seen(style.bg_color);
  switch (cell.contentTag()) {
    case Cell::ContentTag::codepoint:
    case Cell::ContentTag::codepoint_grapheme:
      break;
    case Cell::ContentTag::bg_color_palette:
      seen_cell.bg = {SeenColor::Kind::palette, cell.colorPalette()};
      break;
    case Cell::ContentTag::bg_color_rgb:
      seen_cell.bg = seen(Style::Color::fromRgb(cell.colorRgb()));
      break;
  }
  return seen_cell;
}

// A libvterm terminal with UTF-8 input and an alternate screen.
class Libvterm {
 public:
  Libvterm(std::uint16_t cols, std::uint16_t rows) : vt_(vterm_new(rows, cols)) {
    vterm_set_utf8(vt_.get(), 1);
    screen_ = vterm_obtain_screen(vt_.get());
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    VTermColor fg;
    VTermColor bg;
    vterm_state_get_default_colors(vterm_obtain_state(vt_.get()), &fg, &bg);
    default_bg_ = seen(bg, 0);
  }

  void write(std::string_view bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }

  // The cell at column x, row y.
  VTermScreenCell cell(std::uint16_t x, std::uint16_t y) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell);
    return cell;
  }

  // Whether the cell holds nothing but the default background, as most of
  // a screen does.
  static bool plainBlank(const VTermScreenCell& cell) {
    return cell.chars[0] == 0 && (cell.bg.type & VTERM_COLOR_DEFAULT_BG) != 0;
  }

  // The cell described; for the right half of a wide character, the width 0
  // libvterm gives it.
  SeenCell seen(const VTermScreenCell& cell) const {
    SeenCell seen_cell;
    for (std::uint32_t c : cell.chars) {
      if (c == 0 || c == std::uint32_t(-1)) break;
      seen_cell.text.push_back(char32_t(c));
    }
    seen_cell.width = cell.width;
    seen_cell.bold = cell.attrs.bold != 0;
    seen_cell.italic = cell.attrs.italic != 0;
    seen_cell.blink = cell.attrs.blink != 0;
    seen_cell.reverse = cell.attrs.reverse != 0;
    seen_cell.strike = cell.attrs.strike != 0;
    seen_cell.underline = int(cell.attrs.underline);
    seen_cell.fg = seen(cell.fg, VTERM_COLOR_DEFAULT_FG);
    seen_cell.bg = seen(cell.bg, VTERM_COLOR_DEFAULT_BG);
    if (seen_cell.bg == default_bg_) seen_cell.bg = {};
    return seen_cell;
  }

  // Column and row.
  std::pair<int, int> cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &pos);
    return {pos.col, pos.row};
  }

 private:
  static SeenColor seen(const VTermColor& color, std::uint8_t default_flag) {
    if ((color.type & default_flag) != 0) return {};
    if (VTERM_COLOR_IS_INDEXED(&color)) return {SeenColor::Kind::palette, color.indexed.idx};
    return {SeenColor::Kind::rgb,
            color.rgb.red | (std::uint32_t{color.rgb.green} << 8) | (std::uint32_t{color.rgb.blue} << 16)};
  }

  struct Free {
    void operator()(VTerm* vt) const { vterm_free(vt); }
  };
  std::unique_ptr<VTerm, Free> vt_;
  VTermScreen* screen_ = nullptr;
  // Cells erased in the default pen carry the default background as a colour.
  SeenColor default_bg_;
};

// Whether the cell holds nothing but the default background.
inline bool plainBlank(const Cell& cell) {
  return !cell.hasText() && cell.styleId() == 0 && cell.contentTag() == Cell::ContentTag::codepoint;
}

// A blank cell shows only its background.
inline SeenCell visible(const SeenCell& cell) {
  if (!cell.text.empty()) return cell;
  SeenCell blank;
  blank.bg = cell.bg;
  return blank;
}

// The first difference between the two, or empty when they agree.
inline std::string screenDifference(const Screen& screen, const Libvterm& theirs) {
  const auto [their_x, their_y] = theirs.cursor();
  // After a wide character in the last columns, with the wrap pending,
  // libvterm's cursor is on its left half and ours, as xterm's, on its right.
  const bool on_wide_tail = screen.cursor.pending_wrap && screen.cursor.page_cell->wide() == Cell::Wide::spacer_tail;
  const int x = on_wide_tail && their_x == screen.cursor.x - 1 ? their_x : screen.cursor.x;
  if (x != their_x || screen.cursor.y != their_y) {
    return fmt::format("cursor: ours {},{} libvterm {},{}", screen.cursor.x, screen.cursor.y, their_x, their_y);
  }
  for (std::uint16_t y = 0; y < screen.rows(); ++y) {
    const Pin pin = *screen.pages.pin({point::Tag::active, 0, y});
    const Page& page = pin.node->page;
    const Row& row = page.getRow(pin.y);
    for (std::uint16_t col = 0; col < screen.cols(); ++col) {
      const Cell& cell = page.getCells(row)[col];
      const Cell::Wide wide = cell.wide();
      if (wide == Cell::Wide::spacer_tail) continue;  // libvterm: width 0, no text
      const VTermScreenCell their_cell = theirs.cell(col, y);
      // Most cells are blank in both: they need no description.
      if (plainBlank(cell) && Libvterm::plainBlank(their_cell)) continue;
      const SeenCell mine = visible(seenCell(page, row, col));
      const SeenCell their = visible(theirs.seen(their_cell));
      // The cell a wide character wrapped from is blank in both.
      const bool same = wide == Cell::Wide::spacer_head ? their.text.empty() : mine == their;
      if (!same) return fmt::format("cell {},{}: ours {} libvterm {}", col, y, describe(mine), describe(their));
    }
  }
  return {};
}

}  // namespace nimbrel::terminal
