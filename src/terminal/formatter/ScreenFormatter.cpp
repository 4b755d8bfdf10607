/*
 * Walks the range page by page and hands each page formatter the blanks that the one before left
 * unwritten, so that blanks across a page end appear only if content follows. Each page's points
 * become pins once the page's node is added. Blank rows kept at the end come next, then the VT
 * extras, and the bytes of both repeat the last pin.
 */
#include "terminal/formatter/ScreenFormatter.h"

#include <array>
#include <string_view>
#include <variant>

#include "terminal/PageIterator.h"
#include "terminal/StyleSgr.h"
#include "terminal/VtWrite.h"
#include "terminal/formatter/PageFormatter.h"

namespace nimbrel::terminal::formatter {
namespace {

// Lets a pin map that cannot grow and a failing writer reach the caller as the same error.
Error writeFailed(Error) { return Error::WriteFailed; }

struct Corners {
  Pin top_left;
  Pin bottom_right;
  bool rectangle = false;
};

// Both corners are inclusive, so without a selection the range ends on the last page's last cell:
// y 46 for a page of 47 rows.
Corners cornersOf(const PageList& pages, const std::optional<Selection>& selection) {
  if (selection) return {selection->topLeft(pages.first), selection->bottomRight(pages.first), selection->rectangle};
  const Page& last = pages.last->page;
  return {Pin{.node = pages.first},
          Pin{.node = pages.last, .y = std::uint16_t(last.size.rows - 1), .x = std::uint16_t(last.size.cols - 1)},
          false};
}

// Indexed by slot: ESC and the intermediate that designates a set into it,
// and the invocations of the slot into GL and into GR. GR has no invocation
// of G0, which takes G1's.
constexpr std::array<std::string_view, 4> designations{"\x1b(", "\x1b)", "\x1b*", "\x1b+"};
// An empty entry writes nothing, so the output counts on the replaying terminal having G0 in GL
// and G2 in GR already.
constexpr std::array<std::string_view, 4> gl_invocations{"", "\x0e", "\x1bn", "\x1bo"};
constexpr std::array<std::string_view, 4> gr_invocations{"\x1b~", "\x1b~", "", "\x1b|"};
// Indexed by charset; utf8 is never designated.
constexpr std::array<std::string_view, 4> finals{"", "B", "A", "0"};
// Fails the build if dec_special moves away from index 3, which would shift the finals against the
// charsets.
static_assert(std::size_t(Charset::dec_special) == finals.size() - 1);

Result<void> writeCharsets(const CharsetState& state, input::Writer& out) {
  for (std::size_t slot = 0; slot < state.charsets.size(); ++slot) {
    // The final for utf8 is empty, so going on would leave an escape sequence without its last
    // byte.
    if (state.charsets[slot] == Charset::utf8) continue;
    TRY(out.write(designations[slot]));
    TRY(out.write(finals[std::size_t(state.charsets[slot])]));
  }
  TRY(out.write(gl_invocations[std::size_t(state.gl)]));
  return out.write(gr_invocations[std::size_t(state.gr)]);
}

// Only an explicit id is written; otherwise the parameter stays empty, as in ESC ]8;;u ESC \. The
// link is left open for text that follows.
Result<void> writeHyperlink(const CursorHyperlink& link, input::Writer& out) {
  const HyperlinkId id = link.id();
  if (const auto* explicit_id = std::get_if<std::string_view>(&id)) {
    TRY(out.write("\x1b]8;id="));
    TRY(out.write(*explicit_id));
    TRY(out.write(";"));
  } else {
    TRY(out.write("\x1b]8;;"));
  }
  TRY(out.write(link.uri()));
  return out.write("\x1b\\");
}

}  // namespace

Result<void> ScreenFormatter::format(input::Writer& writer) const noexcept {
  if (content.tag == Content::Tag::selection) {
    const PageFormatter::TrailingState owed = TRY(formatContent(writer));
    // The line end after the last row with content is owed too, and not needed.
    if (blank_rows_at_end && opts.emit != Format::html && owed.blank_rows > 1) {
      // With the last content on row 2 of 100, rows 2 to 99 owe 98 line ends and 97 are written.
      TRY(formatBlankRowsAtEnd(owed.blank_rows - 1, writer));
    }
  }
  if (opts.emit != Format::vt || !extra.any()) return {};
  TRY_MAP(formatExtras(writer), writeFailed);
  if (pin_map == nullptr) return {};
  // The extras are formatted a second time just to count their bytes. Both passes read the same
  // unchanged screen, so the count matches what was written.
  input::CountingWriter counter;
  TRY_MAP(formatExtras(counter), writeFailed);
  return mapAfterContent(counter.count);
}

Result<void> ScreenFormatter::formatBlankRowsAtEnd(std::size_t rows, input::Writer& writer) const noexcept {
  const std::string_view line_end = opts.emit == Format::vt ? "\r\n" : "\n";
  for (std::size_t row = 0; row < rows; ++row) TRY_MAP(writer.write(line_end), writeFailed);
  if (pin_map == nullptr) return {};
  return mapAfterContent(rows * line_end.size());
}

Result<void> ScreenFormatter::mapAfterContent(std::size_t bytes) const noexcept {
  // Without any pin to repeat, as when the content is left out, the bytes map to the first cell of
  // the first page.
  const Pin fill = pin_map->empty() ? Pin{.node = screen->pages.first} : pin_map->back();
  TRY_MAP(pin_map->append(fill, bytes), writeFailed);
  return {};
}

Result<PageFormatter::TrailingState> ScreenFormatter::formatContent(input::Writer& writer) const noexcept {
  const Corners corners = cornersOf(screen->pages, content.selection);
  PageIterator chunks{
      .row = corners.top_left, .limit = corners.bottom_right, .direction = PageIterator::Direction::down};
  // Reused for all pages and cleared before each, or the points of earlier pages would be appended
  // again under the wrong node.
  PointMap points(screen->allocator);
  std::optional<PageFormatter::TrailingState> trailing;
  while (const auto chunk = chunks.next()) {
    PageFormatter page_formatter;
    page_formatter.page = &chunk->node->page;
    page_formatter.opts = opts;
    page_formatter.trailing = trailing;
    page_formatter.start_y = chunk->start;
    // The chunk's end is one past its last row, while end_y is inclusive.
    page_formatter.end_y = std::uint16_t(chunk->end - 1);
    // A flowing range is cut only on its first and last page, and pages between keep whole rows. A
    // rectangle has the same columns on every page.
    if (chunk->node == corners.top_left.node || corners.rectangle) page_formatter.start_x = corners.top_left.x;
    if (chunk->node == corners.bottom_right.node || corners.rectangle) page_formatter.end_x = corners.bottom_right.x;
    page_formatter.rectangle = corners.rectangle;
    if (pin_map != nullptr) {
      points.clear();
      page_formatter.point_map = &points;
    }
    trailing = TRY(page_formatter.format(writer));
    if (pin_map == nullptr) continue;
    for (const PagePoint& point : points.items()) {
      const Pin pin{.node = chunk->node, .y = std::uint16_t(point.y), .x = point.x};
      TRY_MAP(pin_map->append(pin), writeFailed);
    }
  }
  return trailing.value_or(PageFormatter::TrailingState{});
}

Result<void> ScreenFormatter::formatExtras(input::Writer& out) const noexcept {
  const Screen::Cursor& cursor = screen->cursor;
  if (extra.style) TRY(writeSgr(cursor.style, nullptr, out));
  if (extra.hyperlink && cursor.hyperlink) TRY(writeHyperlink(*cursor.hyperlink, out));
  if (extra.protection && cursor.protected_) TRY(out.write("\x1b[1\"q"));
  if (const std::uint8_t flags = screen->kitty_keyboard.current(); extra.kitty_keyboard && flags != 0) {
    TRY(out.write("\x1b[="));
    TRY(input::writeDecimal(out, unsigned{flags}));
    TRY(out.write(";1u"));
  }
  if (extra.charsets) TRY(writeCharsets(cursor.charset, out));
  // The cursor counts from 0 and the sequence from 1: row 2, column 3 gives ESC [3;4H.
  if (extra.cursor) TRY(vt::writeCursorPosition(out, cursor.y + 1u, cursor.x + 1u));
  return {};
}

}  // namespace nimbrel::terminal::formatter
