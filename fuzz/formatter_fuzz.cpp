// Fills a small terminal through the terminal-only stream, then writes it as
// plain text, VT or HTML: every row of its page list with a pin per output
// byte, a selection from a corner of the active area to the cursor, and the
// cursor's page from the cursor on with a cell per output byte. Every map
// holds one entry per byte, each naming a cell that exists.
//
// Inputs spelled in the words of the VT round-trip tests (RoundTripWords.h)
// must also come back the same when their VT form is replayed into a fresh
// terminal (VtRoundTrip.h).
//
// Input: byte 0 picks the size (bits 0-1), the selection's corner (bit 6)
// and whether the rest is spelled in words (bit 7); byte 1 the options:
// unwrap, trim, palette, code point map, colours, a rectangular selection
// (bits 0-5) and the form (bits 6-7); the rest is the stream or the words.

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "DiscardLog.h"
#include "FuzzTerminal.h"
#include "RoundTripWords.h"
#include "VtRoundTrip.h"
#include "base/TestWriters.h"
#include "terminal/Selection.h"
#include "terminal/formatter/PageFormatter.h"
#include "terminal/formatter/ScreenFormatter.h"

namespace nimbrel::terminal::formatter {
namespace {

using fuzzing::broken;
using input::testing::StringWriter;

// Indexed by the top two bits of the options byte.
constexpr Format forms[] = {Format::plain, Format::vt, Format::html, Format::vt};

// A palette and a map that replaces letters, digits and box drawing, for
// the option bits that ask for them.
const Palette& testPalette() {
  static const Palette palette = [] {
    Palette colors;
    for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = {std::uint8_t(i), std::uint8_t(255 - i), 7};
    return colors;
  }();
  return palette;
}
constexpr CodepointMapEntry codepoint_map[] = {
    {U'a', U'f', U'*'},
    {U'0', U'9', std::string_view("\xE2\x80\xA2")},
    {0x2500, 0x257F, std::string_view("+-")},
};

Options optionsFrom(std::uint8_t byte) {
  Options options;
  options.emit = forms[byte >> 6];
  options.unwrap = byte & 1;
  options.trim = byte & 2;
  if (byte & 4) options.palette = &testPalette();
  if (byte & 8) options.codepoint_map = CodepointMap(codepoint_map);
  if (byte & 16) {
    options.background = Rgb{1, 2, 3};
    options.foreground = Rgb{250, 251, 252};
  }
  return options;
}

// The first pin of the map that names no cell of the page list, described.
std::optional<std::string> strayPin(const PageList& pages, const PinMap& pins) {
  for (std::size_t i = 0; i < pins.size(); ++i) {
    const Pin& pin = pins.items()[i];
    std::size_t index = 0;
    const PageList::Node* node = pages.first;
    for (; node != nullptr && node != pin.node; node = node->next) ++index;
    if (node == nullptr) return fmt::format("byte {}: its pin names no node of the list", i);
    if (pin.y < node->page.size.rows && pin.x < node->page.size.cols) continue;
    return fmt::format("byte {}: its pin names column {} row {} of page {}, whose size is {} × {}", i, pin.x, pin.y,
                       index, node->page.size.cols, node->page.size.rows);
  }
  return std::nullopt;
}

// Every row of the page list with a pin per byte, and every extra.
void formatPageList(const Screen& screen, const Options& options) {
  PinMap pins(screen.allocator);
  ScreenFormatter f;
  f.screen = &screen;
  f.opts = options;
  f.content.selection.reset();
  f.pin_map = &pins;
  f.extra = {.cursor = true, .style = true, .hyperlink = true, .protection = true, .kitty_keyboard = true,
             .charsets = true};
  StringWriter out;
  if (!f.format(out)) broken("page list", "format failed");
  if (pins.size() != out.text.size()) broken("page list", "pin map without a pin per byte");
  if (const auto stray = strayPin(screen.pages, pins)) broken("page list", *stray);
}

// From the top-left corner of the active area to the cursor, or from the
// cursor to the bottom-right corner; a rectangle when the input says so.
void formatSelection(const Screen& screen, const Options& options, bool from_bottom_right, bool rectangle) {
  const point::Point corner = from_bottom_right
                                  ? point::Point{point::Tag::active, std::uint16_t(screen.cols() - 1),
                                                 screen.rows() - 1u}
                                  : point::Point{point::Tag::active, 0, 0};
  ScreenFormatter f;
  f.screen = &screen;
  f.opts = options;
  f.content.selection = Selection::untracked(*screen.pages.pin(corner), *screen.cursor.pin, rectangle);
  StringWriter out;
  if (!f.format(out)) broken("selection", "format failed");
}

// The cursor's page from the cursor's cell on, with a cell per byte.
void formatCursorPage(const Screen& screen, const Options& options) {
  const Pin& cursor = *screen.cursor.pin;
  const Page& page = cursor.node->page;
  PointMap points(screen.allocator);
  PageFormatter f;
  f.page = &page;
  f.opts = options;
  f.point_map = &points;
  f.start_x = cursor.x;
  f.start_y = cursor.y;
  StringWriter out;
  if (!f.format(out)) broken("cursor page", "format failed");
  if (points.size() != out.text.size()) broken("cursor page", "point map without a point per byte");
  for (const PagePoint& point : points.items()) {
    if (point.x >= page.size.cols || point.y >= page.size.rows) broken("cursor page", "point outside the page");
  }
}

void run(std::uint8_t shape, std::uint8_t option_bits, std::string_view rest) {
  const bool spelled = shape & 0x80;
  // Words replay at the sizes the round-trip tests use: 80 × 24, and
  // 1000 × 60, whose active area spans two pages.
  const Terminal::Options options = fuzzing::terminalOptions(spelled ? 2 + (shape & 1) : shape);
  const fuzzing::FedTerminal original(options, spelled ? fuzzing::spell(rest) : std::string(rest));
  fuzzing::requireIntact(original.terminal);

  const Screen& screen = original.terminal.screen();
  const Options formatter_options = optionsFrom(option_bits);
  formatPageList(screen, formatter_options);
  formatSelection(screen, formatter_options, shape & 0x40, option_bits & 0x20);
  formatCursorPage(screen, formatter_options);
  if (spelled) fuzzing::requireRoundTrip(options, screen);
}

}  // namespace
}  // namespace nimbrel::terminal::formatter

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nimbrel::fuzzing::discardLogLines();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  nimbrel::terminal::formatter::run(data[0], data[1], {reinterpret_cast<const char*>(data + 2), size - 2});
  return 0;
}
