// Random frame sequences are rendered, and the bytes fed both to a fresh
// terminal of ours, through the terminal-only stream, and to libvterm, an
// independent terminal. After every frame each must show the composed
// screen: every cell's text and the attributes the terminal knows (ours
// all of them and links; libvterm no dim, no hidden text, no underline
// colour, no links).

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "terminal/TestLibvterm.h"
#include "terminal/TestStream.h"
#include "tui/TestFlushingWriter.h"
#include "tui/GraphemeWidth.h"
#include "tui/Ui.h"
#include "tui/unicode/Utf8Decoder.h"

namespace nimbrel::tui {
namespace {

using terminal::Libvterm;
using terminal::SeenCell;
using terminal::SeenColor;
using TerminalStyle = terminal::Style;

struct Grapheme {
  std::string_view bytes;
  std::uint8_t width;  // as the cell gives it; 0 is measured
  bool wide;
};

constexpr std::array graphemes = {
    Grapheme{"a", 1, false},
    Grapheme{"Z", 1, false},
    Grapheme{"~", 1, false},
    Grapheme{" ", 1, false},
    Grapheme{"e\xcc\x81", 1, false},         // e and a combining acute accent
    Grapheme{"\xe4\xb8\x80", 2, true},       // a CJK ideograph
    Grapheme{"\xe4\xb8\x80", 0, true},       // the same, measured
    Grapheme{"\xf0\x9f\x98\x80", 0, true},   // an emoji, measured
    Grapheme{"\xc3\xa9", 0, false},          // a precomposed letter, measured
};

constexpr std::array<std::string_view, 3> uris = {"", "https://a.example/1", "https://b.example/2"};
constexpr std::array<std::string_view, 2> link_params = {"", "id=p"};

class Frames {
 public:
  explicit Frames(std::uint32_t seed) : random_(seed) {}

  Color color() {
    switch (pick(4)) {
      case 0:
        return Color::index(std::uint8_t(pick(16)));
      case 1:
        return Color::index(std::uint8_t(pick(256)));
      case 2:
        return Color::rgb(std::uint8_t(pick(256)), std::uint8_t(pick(256)), std::uint8_t(pick(256)));
      default:
        return {};
    }
  }

  Style style() {
    if (pick(3) == 0) return {};
    return {.fg = color(),
            .bg = color(),
            .ul = color(),
            .ul_style = UnderlineStyle(pick(6)),
            .bold = chance(),
            .dim = chance(),
            .italic = chance(),
            .blink = chance(),
            .reverse = chance(),
            .invisible = pick(8) == 0,
            .strikethrough = chance()};
  }

  // A new cell at `col` of a row `width` wide.
  Cell cell(std::uint16_t col, std::uint16_t width) {
    if (pick(6) == 0) return Cell{};
    Grapheme grapheme = graphemes[pick(graphemes.size())];
    if (grapheme.wide && col + 1 >= width) grapheme = graphemes[0];
    Cell cell{.char_ = {grapheme.bytes, grapheme.width}, .style = style()};
    if (pick(4) == 0) cell.link = {uris[1 + pick(2)], link_params[pick(2)]};
    return cell;
  }

  // Changes a few of the screen's cells, or many, or none.
  void change(Screen& screen) {
    const unsigned changes = pick(4) == 0 ? 0 : pick(unsigned(screen.cells.size()) + 1);
    for (unsigned n = 0; n < changes; ++n) {
      const auto col = std::uint16_t(pick(screen.width));
      const auto row = std::uint16_t(pick(screen.height));
      screen.at(col, row) = cell(col, screen.width);
    }
    screen.cursor_vis = chance();
    screen.cursor_col = std::uint16_t(pick(screen.width));
    screen.cursor_row = std::uint16_t(pick(screen.height));
  }

  unsigned pick(std::size_t count) { return unsigned(random_() % count); }
  bool chance() { return pick(2) == 0; }

 private:
  std::mt19937 random_;
};

std::u32string decoded(std::string_view bytes) {
  std::u32string text;
  unicode::Utf8Decoder decoder(bytes);
  while (const std::optional<char32_t> c = decoder.next()) text += *c;
  return text;
}

TerminalStyle::Color ours(const Color& color) {
  switch (color.tag) {
    case Color::Tag::default_:
      return {};
    case Color::Tag::index:
      return TerminalStyle::Color::fromPalette(color.value[0]);
    case Color::Tag::rgb:
      return TerminalStyle::Color::fromRgb({color.value[0], color.value[1], color.value[2]});
  }
  return {};
}

SeenColor seen(const Color& color) {
  switch (color.tag) {
    case Color::Tag::default_:
      return {};
    case Color::Tag::index:
      return {SeenColor::Kind::palette, color.value[0]};
    case Color::Tag::rgb:
      return {SeenColor::Kind::rgb, color.value[0] | std::uint32_t(color.value[1]) << 8 |
                                        std::uint32_t(color.value[2]) << 16};
  }
  return {};
}

TerminalStyle ours(const Style& style) {
  TerminalStyle expected;
  expected.fg_color = ours(style.fg);
  expected.bg_color = ours(style.bg);
  expected.underline_color = ours(style.ul);
  using Flag = TerminalStyle::Flag;
  expected.flags.set(Flag::bold, style.bold);
  expected.flags.set(Flag::faint, style.dim);
  expected.flags.set(Flag::italic, style.italic);
  expected.flags.set(Flag::blink, style.blink);
  expected.flags.set(Flag::inverse, style.reverse);
  expected.flags.set(Flag::invisible, style.invisible);
  expected.flags.set(Flag::strikethrough, style.strikethrough);
  expected.flags.setUnderline(TerminalStyle::Underline(style.ul_style));
  return expected;
}

// Libvterm reads the dotted and dashed underlines as single ones.
int libvtermUnderline(UnderlineStyle style) {
  return style == UnderlineStyle::dotted || style == UnderlineStyle::dashed ? 1 : int(style);
}

SeenCell seenByLibvterm(const Cell& cell, std::u32string text, int width) {
  const Style& style = cell.style;
  SeenCell expected{.text = std::move(text),
                    .width = width,
                    .bold = style.bold,
                    .italic = style.italic,
                    .blink = style.blink,
                    .reverse = style.reverse,
                    .strike = style.strikethrough,
                    .underline = libvtermUnderline(style.ul_style),
                    .fg = seen(style.fg),
                    .bg = seen(style.bg)};
  return expected;
}

// A blank shows no text, whether erased or written as a space.
std::u32string shown(std::u32string text) { return text == U" " ? U"" : text; }

struct Comparison {
  Ui& ui;
  terminal::StreamTerminal& mine;
  Libvterm& theirs;

  // The first difference of either terminal from the composed screen.
  std::string difference() {
    const Screen& screen = ui.screen;
    std::size_t i = 0;
    std::uint16_t row = 0;
    std::uint16_t col = 0;
    while (i < screen.cells.size()) {
      if (col >= screen.width) {
        ++row;
        col = 0;
      }
      const Cell& cell = screen.cells[i];
      const unsigned w = cell.char_.width != 0
                             ? cell.char_.width
                             : std::max<unsigned>(gwidth(cell.char_.grapheme, ui.input.caps.width_method), 1);
      const std::u32string text = shown(decoded(cell.char_.grapheme));
      const terminal::CellContent found = terminal::readActive(mine.screen(), col, row);
      const std::optional<std::string_view> link =
          found.link ? std::optional<std::string_view>(found.link->uri) : std::nullopt;
      const std::optional<std::string_view> wanted_link =
          cell.link.uri.empty() ? std::nullopt : std::optional<std::string_view>(cell.link.uri);
      if (shown(found.text) != text || found.style != ours(cell.style) || link != wanted_link) {
        return fmt::format("ours at {},{}: {} for grapheme {:?} link {:?}", col, row,
                           ::testing::PrintToString(found), std::string(cell.char_.grapheme),
                           std::string(cell.link.uri));
      }
      const SeenCell expected = terminal::visible(seenByLibvterm(cell, text, int(w)));
      SeenCell their = theirs.seen(theirs.cell(col, row));
      their.text = shown(their.text);
      their = terminal::visible(their);
      if (their != expected) {
        return fmt::format("libvterm at {},{}: {} wanted {}", col, row, terminal::describe(their),
                           terminal::describe(expected));
      }
      i += w;
      col = std::uint16_t(col + w);
    }
    if (screen.cursor_vis) {
      const auto [x, y] = theirs.cursor();
      const terminal::Screen& my_screen = mine.screen();
      if (x != screen.cursor_col || y != screen.cursor_row || my_screen.cursor.x != screen.cursor_col ||
          my_screen.cursor.y != screen.cursor_row) {
        return fmt::format("cursor: wanted {},{} ours {},{} libvterm {},{}", screen.cursor_col, screen.cursor_row,
                           my_screen.cursor.x, my_screen.cursor.y, x, y);
      }
    }
    return {};
  }
};

// Libvterm knows no underline colour, and reads the legacy form's
// parameters one by one (5 as blink, 2 as dim ...): it is given none.
std::string forLibvterm(const std::string& bytes) {
  static const std::regex underline_color("\x1b\\[58;[0-9;]*m");
  return std::regex_replace(bytes, underline_color, "");
}

constexpr std::uint16_t cols = 12;
constexpr std::uint16_t rows = 5;

TEST(RenderDifferential, BothTerminalsShowTheComposedScreenAfterEveryFrame) {
  for (std::uint32_t seed = 0; seed < terminal::differentialSeeds(200); ++seed) {
    Frames frames(seed);
    InputState input;
    Ui ui(input);
    terminal::StreamTerminal mine(cols, rows);
    Libvterm theirs(cols, rows);
    // Without the writer's flush marks: nothing else written holds "|".
    const auto feed = [&](std::string bytes) {
      std::erase(bytes, '|');
      mine.feed(bytes);
      theirs.write(forLibvterm(bytes));
    };
    testing::RecordingWriter out;
    if (frames.chance()) {
      feed("\x1b[?1049h");
      ui.state.alt_screen = true;
    }
    ui.sgr = frames.chance() ? SgrForm::standard : SgrForm::legacy;
    ui.underline_color_workaround = frames.chance();
    ASSERT_TRUE(ui.resize(heapAllocator(), out, {.rows = rows, .cols = cols}));
    feed(out.take());
    for (int frame = 0; frame < 12; ++frame) {
      frames.change(ui.screen);
      ui.refresh = frames.pick(5) == 0;
      ASSERT_TRUE(ui.render(out));
      const std::string bytes = out.take();
      feed(bytes);
      Comparison comparison{ui, mine, theirs};
      const std::string difference = comparison.difference();
      ASSERT_EQ(difference, "") << "seed " << seed << " frame " << frame << " alt " << ui.state.alt_screen
                                << " legacy " << (ui.sgr == SgrForm::legacy) << "\nbytes " << ::testing::PrintToString(bytes);
    }
    ui.deinit(&heapAllocator(), out);
  }
}

}  // namespace
}  // namespace nimbrel::tui
