// A vt copy of the whole screen, replayed through the terminal-only stream
// into a fresh terminal of the same size, gives back the same cells and
// styles. The copy writes palette colours as the RGB values the palette gives
// them, so both sides are compared with palette colours resolved.

#include <gtest/gtest.h>

#include "surface/TestSurface.h"
#include "terminal/TestStream.h"

namespace nimbrel::surface {
namespace {

using terminal::CellContent;
using terminal::Style;

Style::Color resolved(const Style::Color& color, const terminal::Palette& palette) {
  if (color.tag != Style::Color::Tag::palette) return color;
  return Style::Color::fromRgb(palette[color.palette]);
}

CellContent resolved(CellContent cell, const terminal::Palette& palette) {
  cell.style.fg_color = resolved(cell.style.fg_color, palette);
  cell.style.bg_color = resolved(cell.style.bg_color, palette);
  cell.style.underline_color = resolved(cell.style.underline_color, palette);
  return cell;
}

TEST(VtCopy, ReplaysIntoTheSameCellsAndStyles) {
  constexpr std::uint16_t cols = 20;
  constexpr std::uint16_t rows = 6;
  TestSurface s(cols, rows);
  terminal::Palette& palette = s.surface->terminal.colors.palette;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)};
  }
  s.surface->terminal.colors.foreground.default_value = terminal::Rgb{0xee, 0xee, 0xee};
  s.surface->terminal.colors.background.default_value = terminal::Rgb{0x11, 0x11, 0x11};
  s.feed(
      "\x1b[31mred\x1b[0m \x1b[38;5;208;1mbold orange\x1b[0m\r\n"
      "\x1b[48;2;10;20;30mrgb back\x1b[K\x1b[0m\r\n"
      "\x1b[3;4:3;58;5;4mcurly italic\x1b[0m \xE4\xB8\xAD\xE6\x96\x87\r\n"
      "e\xCC\x81 \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD \x1b[7;9minverse struck\x1b[0m wraps onto the next row");

  const Clipboard standard[] = {Clipboard::standard};
  const terminal::Selection all = terminal::Selection::untracked(s.at(0, 0), s.at(cols - 1, rows - 1), false);
  ASSERT_TRUE(s.surface->copySelectionToClipboard(all, standard, CoreSurface::CopyFormat::vt));
  ASSERT_EQ(s.runtime.writes.size(), 1u);
  const auto& [mime, vt] = s.runtime.writes[0].contents.at(0);
  EXPECT_EQ(mime, "text/plain");

  terminal::StreamTerminal replayed(cols, rows);
  replayed.feed(vt);
  for (std::uint32_t y = 0; y < rows; ++y) {
    for (std::uint16_t x = 0; x < cols; ++x) {
      ASSERT_EQ(shownByVt(replayed.screen(), x, y), resolved(shownByVt(s.screen(), x, y), palette))
          << "cell " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace nimbrel::surface
