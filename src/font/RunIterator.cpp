/*
 * Cuts one row of cells, left to right, into runs that the shaper can take whole. Each call of
 * next() resets the shaper, then walks cells until breaksBefore() or a change of face ends the
 * run, handing the cells' code points on as it goes. fontFor() picks a cell's face through the
 * grid, and the hash fed along the way is closed with the run's width and face. The next call
 * clears the shaper's code points, so a run has to be shaped before another is asked for.
 */
#include "font/RunIterator.h"

#include <array>
#include <mutex>
#include <shared_mutex>
#include <span>

#include "terminal/Page.h"

namespace nimbrel::font {
namespace {

using terminal::Cell;
using Flag = terminal::Style::Flag;

constexpr char32_t text_selector = 0xFE0E;
constexpr char32_t emoji_selector = 0xFE0F;
constexpr char32_t zero_width_joiner = 0x200D;

std::size_t textEnd(std::span<const Cell> cells) {
  std::size_t end = cells.size();
  while (end > 0 && !cells[end - 1].hasText()) --end;
  return end;
}

bool isSpacer(const Cell& cell) {
  return cell.wide() == Cell::Wide::spacer_tail || cell.wide() == Cell::Wide::spacer_head;
}

// The code point a cell is drawn and looked up as: cells without text
// stand as a space, and so does an image placeholder.
char32_t drawnCodepoint(const Cell& cell) {
  if (!cell.hasText() || terminal::isKittyPlaceholder(cell)) return U' ';
  return cell.codepoint();
}

// The code points drawn after a cell's first. A placeholder's marks number
// its place in the image and are never drawn.
std::span<const char32_t> drawnExtras(const RunIterator::Row& row, std::size_t x) {
  const Cell& cell = row.cells[x];
  if (cell.contentTag() != Cell::ContentTag::codepoint_grapheme || terminal::isKittyPlaceholder(cell)) return {};
  return row.grapheme(x);
}

// Looks only at cells holding a single code point: an "i" that carries a mark does not split from
// the "f" before it. In "ffi" the cut falls before the "i", which leaves the runs "ff" and "i".
bool neverJoined(const Cell& previous, const Cell& cell) {
  if (previous.contentTag() != Cell::ContentTag::codepoint || cell.contentTag() != Cell::ContentTag::codepoint) {
    return false;
  }
  const char32_t a = previous.codepoint();
  const char32_t b = cell.codepoint();
  return (a == U's' && b == U't') || (a == U'f' && (b == U'i' || b == U'l'));
}

bool sameTextStyle(const terminal::Style& a, const terminal::Style& b) {
  return a.flags == b.flags && a.fg_color == b.fg_color && a.underline_color == b.underline_color;
}

Style fontStyle(const terminal::Style& style) {
  static constexpr std::array<Style, 4> styles{Style::regular, Style::bold, Style::italic, Style::bold_italic};
  // Bold sets bit 0 and italic bit 1, so both together give index 3, bold_italic; the order of the
  // array depends on this.
  return styles[(style.flags.has(Flag::bold) ? 1 : 0) | (style.flags.has(Flag::italic) ? 2 : 0)];
}

// Only a selector directly after the cell's first code point counts. One that follows another mark
// leaves the presentation open.
std::optional<Presentation> presentationOf(std::span<const char32_t> extra) {
  if (extra.empty()) return std::nullopt;
  if (extra[0] == text_selector) return Presentation::text;
  if (extra[0] == emoji_selector) return Presentation::emoji;
  return std::nullopt;
}

// A face need not have these to be chosen for a grapheme, though addCell() still hands them to the
// shaper.
bool ignoredInGrapheme(char32_t codepoint) {
  return codepoint == text_selector || codepoint == emoji_selector || codepoint == zero_width_joiner;
}

// Takes a size of at most 8, the length of the buffer. The shifts fix the byte order whatever the
// machine's own: 0x0102 with size 2 feeds 02, then 01.
void feedLittleEndian(Wyhash& hasher, std::uint64_t value, std::size_t size) {
  std::array<std::uint8_t, 8> bytes{};
  for (std::size_t i = 0; i < size; ++i) bytes[i] = std::uint8_t(value >> (8 * i));
  hasher.update(std::span(bytes.data(), size));
}

}  // namespace

RunIterator::RunIterator(Allocator& allocator, SharedGrid& grid, Shaper& shaper, const Row& row,
                         std::optional<std::uint16_t> cursor_x) noexcept
    : allocator_(&allocator),
      grid_(&grid),
      shaper_(&shaper),
      row_(&row),
      cursor_x_(cursor_x),
      end_(textEnd(row.cells.items())) {}

bool RunIterator::breaksBefore(std::size_t x, std::size_t start) const noexcept {
  // A run takes its first cell whatever edge lies there. Without this a run starting at the cursor
  // would end empty and next() would never move on; it also keeps x - 1 below within the row.
  if (x == start) return false;
  if (row_->selection) {
    const auto [first, last] = *row_->selection;
    // Both ends of the selection are inclusive: columns 1 to 2 cut before 1 and before 3.
    if ((first != 0 && x == first) || x == std::size_t(last) + 1) return true;
  }
  if (cursor_x_ && (x == *cursor_x_ || x == std::size_t(*cursor_x_) + 1)) return true;
  const Cell& cell = row_->cells[x];
  const Cell& previous = row_->cells[x - 1];
  if (neverJoined(previous, cell)) return true;
  return !sameTextStyle(row_->styles[x - 1], row_->styles[x]);
}

Result<std::optional<CollectionIndex>> RunIterator::fontFor(std::size_t x) noexcept {
  const Cell& cell = row_->cells[x];
  const Style style = fontStyle(row_->styles[x]);
  const char32_t first = drawnCodepoint(cell);
  const std::span<const char32_t> extra = drawnExtras(*row_, x);
  // A lone code point needs one lookup; the search below is for graphemes, whose code points
  // should all come from one face.
  if (extra.empty()) return grid_->getIndex(*allocator_, first, style, std::nullopt);
  const std::optional<Presentation> presentation = presentationOf(extra);
  const PresentationMode mode =
      presentation ? PresentationMode::exactly(*presentation) : PresentationMode::anyPresentation();
  // The grid's lock is taken here only to read faces, never around
  // getIndex: it takes the lock itself, and a second read on this thread
  // would wait behind any writer waiting for the first.
  const auto hasAll = [&](CollectionIndex index) -> bool {
    std::shared_lock reading(grid_->lock());
    auto entry = grid_->resolver().collection().getEntry(index);
    if (!entry) return false;
    const Collection::Entry& face = (*entry)->resolved();
    if (!face.hasCodepoint(first, mode)) return false;
    for (char32_t codepoint : extra) {
      if (!ignoredInGrapheme(codepoint) && !face.hasCodepoint(codepoint, mode)) return false;
    }
    return true;
  };
  const std::optional<CollectionIndex> first_font = TRY(grid_->getIndex(*allocator_, first, style, presentation));
  // The first code point's face wins if it has the whole grapheme. Otherwise each mark's own face
  // is tried in turn: for "A" + U+0301 with a first face lacking the mark, the face found for
  // U+0301 is taken if it has "A" too.
  if (first_font && !first_font->isSpecial() && hasAll(*first_font)) return first_font;
  for (char32_t codepoint : extra) {
    if (ignoredInGrapheme(codepoint)) continue;
    const std::optional<CollectionIndex> candidate = TRY(grid_->getIndex(*allocator_, codepoint, style, presentation));
    if (candidate && !candidate->isSpecial() && hasAll(*candidate)) return candidate;
  }
  // No face tried has everything, so the first code point decides. This may be empty, and next()
  // then passes over the cell.
  return first_font;
}

// The offset counts from the run's start, not the row's, so equal text hashes alike in any column.
// A cell's marks share the offset of its first code point.
Result<void> RunIterator::addCell(Wyhash& hasher, std::size_t x, std::uint32_t offset) noexcept {
  TRY(shaper_->addCodepoint(hasher, drawnCodepoint(row_->cells[x]), offset));
  for (char32_t codepoint : drawnExtras(*row_, x)) TRY(shaper_->addCodepoint(hasher, codepoint, offset));
  return {};
}

Result<std::optional<shape::TextRun>> RunIterator::next() noexcept {
  while (x_ < end_) {
    const std::size_t start = x_;
    shaper_->beginRun();
    Wyhash hasher(0);
    std::optional<CollectionIndex> font;
    std::size_t x = start;
    for (; x < end_; ++x) {
      if (breaksBefore(x, start)) break;
      const Cell& cell = row_->cells[x];
      // Passed-over cells feed nothing to the shaper but still count in the run's width.
      if (isSpacer(cell) || row_->styles[x].flags.has(Flag::invisible)) continue;
      const std::optional<CollectionIndex> cell_font = TRY(fontFor(x));
      if (!cell_font) continue;
      // Tested before addCell(), so the cell with the other face is not in this run's text or
      // hash; the next run starts on it.
      if (font && *cell_font != *font) break;
      font = cell_font;
      TRY(addCell(hasher, x, std::uint32_t(x - start)));
    }
    // Stored only once the walk has ended: after an error x_ still points at the run's start, and
    // another call walks the same run again.
    x_ = x;
    // A stretch of spacers, invisible cells or cells no face draws shapes
    // nothing; the walk goes on after it.
    if (!font) continue;
    const std::uint64_t cells = x - start;
    const std::uint16_t packed = font->packed();
    // The width goes into the hash because passed-over cells leave no code point there to tell two
    // runs apart.
    feedLittleEndian(hasher, cells, 8);
    feedLittleEndian(hasher, packed, 2);
    return shape::TextRun{.hash = hasher.final(),
                          .offset = std::uint16_t(start),
                          .cells = std::uint16_t(cells),
                          .grid = grid_,
                          .font_index = *font};
  }
  return std::optional<shape::TextRun>{};
}

}  // namespace nimbrel::font
