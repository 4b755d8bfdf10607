/*
 * Turns a pane's cached text into one string and maps between its UTF-16 offsets, its UTF-8 bytes
 * and the viewport's cells. Construction counts the units and matches the viewport's rows against
 * the end of the screen text; the cell lookups then rest on the row starts found there. The free
 * functions at the end take the selection's cells and the cursor's point from the core and ask the
 * text where these lie.
 */
#include "bridge/AccessibleText.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "base/Utf8.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix {

namespace {

// Marks a viewport row that has no start in the screen text; zero would not do, as it is a real
// offset.
constexpr std::size_t unplaced = std::numeric_limits<std::size_t>::max();

// The platform's newline characters.
bool isNewline(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

std::size_t utf16Units(char32_t c) { return c >= 0x10000 ? 2 : 1; }

// The cells a character takes on the grid: marks join the one before.
std::uint32_t cellWidth(char32_t c) {
  const auto category = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(c)));
  if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK || category == U_FORMAT_CHAR) return 0;
  const auto width = static_cast<UEastAsianWidth>(u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH));
  if (width == U_EA_WIDE || width == U_EA_FULLWIDTH) return 2;
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EMOJI_PRESENTATION) ? 2 : 1;
}

// Calls `each(byteOffset, scalar)` for the scalars of `text` until it
// answers false.
template <class Each>
void forEachScalar(std::string_view text, Each each) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, at);
    if (!each(at, scalar.value)) return;
    at += scalar.length;
  }
}

std::size_t utf16LengthOf(std::string_view text) {
  std::size_t units = 0;
  forEachScalar(text, [&](std::size_t, char32_t c) {
    units += utf16Units(c);
    return true;
  });
  return units;
}

}  // namespace

// The count reads the member, not the parameter already moved from, so `screen_` must stay
// declared before `utf16Length_`.
AccessibleText::AccessibleText(std::string screen, std::vector<std::string> viewportRows,
                               std::optional<std::string> selection)
    : screen_(std::move(screen)),
      rows_(std::move(viewportRows)),
      selection_(std::move(selection)),
      utf16Length_(utf16LengthOf(screen_)) {
  placeViewportRows();
}

AccessibleText AccessibleText::of(SurfaceViewModel& pane, Selection selection) {
  if (!pane.surface()) return AccessibleText("");
  std::vector<std::string> rows;
  const std::string visible = pane.cachedVisibleContents->get();
  for (std::string_view rest = visible;;) {
    const std::size_t end = rest.find('\n');
    rows.emplace_back(rest.substr(0, end));
    // The last row has no newline after it. Leaving here matters: `npos + 1` is 0, which would
    // remove nothing and repeat the row forever.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return AccessibleText(pane.cachedScreenContents->get(), std::move(rows),
                        selection == Selection::with ? pane.selectionText() : std::nullopt);
}

// A newline counts once its unit lies before `index`: in "ab\ncd" index 2 gives 0 and index 3
// gives 1. An index past the end counts them all.
std::size_t AccessibleText::lineForIndex(std::size_t index) const {
  std::size_t units = 0, newlines = 0;
  forEachScalar(screen_, [&](std::size_t, char32_t c) {
    if (units >= index) return false;
    units += utf16Units(c);
    if (isNewline(c)) ++newlines;
    return true;
  });
  return newlines;
}

// An offset inside a surrogate pair finds nothing, because the count jumps over it, say from 3 to
// 5 past 4. The text's end is preset, since no scalar starts there.
std::optional<std::size_t> AccessibleText::byteOffset(std::size_t utf16Offset) const {
  std::size_t units = 0;
  std::optional<std::size_t> found = utf16Offset == utf16Length_ ? std::optional(screen_.size()) : std::nullopt;
  forEachScalar(screen_, [&](std::size_t at, char32_t c) {
    if (units == utf16Offset) found = at;
    units += utf16Units(c);
    return units <= utf16Offset;
  });
  return found;
}

std::size_t AccessibleText::utf16Offset(std::size_t byteOffset) const {
  return utf16LengthOf(std::string_view(screen_).substr(0, byteOffset));
}

std::optional<std::string> AccessibleText::stringForRange(TextRange range) const {
  // The second test catches a sum that wrapped around and would otherwise pass as a small end.
  if (range.end() > utf16Length_ || range.end() < range.location) return std::nullopt;
  const std::optional<std::size_t> start = byteOffset(range.location);
  const std::optional<std::size_t> end = byteOffset(range.end());
  if (!start || !end) return std::nullopt;
  return screen_.substr(*start, *end - *start);
}

// A newline belongs to the line it ends. For offset 3 in "ab\ncd\n" the first newline ends at 3
// units, so the line starts there; the second ends at 6, giving location 3 and length 3.
TextRange AccessibleText::lineRange(std::size_t offset) const {
  std::size_t units = 0, start = 0;
  std::optional<std::size_t> end;
  forEachScalar(screen_, [&](std::size_t, char32_t c) {
    units += utf16Units(c);
    if (!isNewline(c)) return true;
    if (units <= offset) {
      start = units;
      return true;
    }
    end = units;
    return false;
  });
  return {start, end.value_or(utf16Length_) - start};
}

std::optional<std::string> AccessibleText::selectedText() const {
  if (screen_.empty() || !selection_ || selection_->empty()) return std::nullopt;
  return selection_;
}

// Matches rows upwards from the last one with text. With "old\nwrapped" (11 bytes) and the rows
// "wrap" and "ped", the lower starts at 8; no newline precedes it, so the upper ends there and
// starts at 4. The starts are stored once all these rows have matched, so a mismatch leaves
// `rowStarts_` empty.
void AccessibleText::placeViewportRows() {
  const auto last = std::find_if(rows_.rbegin(), rows_.rend(), [](const std::string& row) { return !row.empty(); });
  if (last == rows_.rend()) return;
  std::vector<std::size_t> starts(rows_.size(), unplaced);
  std::size_t end = screen_.size();
  for (auto row = last; row != rows_.rend(); ++row) {
    if (row->size() > end || std::string_view(screen_).substr(end - row->size(), row->size()) != *row) return;
    end -= row->size();
    starts[std::size_t(rows_.rend() - row) - 1] = end;
    // A row that goes on from the one above follows it without a newline.
    if (end > 0 && screen_[end - 1] == '\n') --end;
  }
  rowStarts_ = std::move(starts);
}

std::optional<std::pair<std::size_t, std::size_t>> AccessibleText::bytesOfCell(ViewportCell cell) const {
  if (cell.row >= rowStarts_.size() || rowStarts_[cell.row] == unplaced) return std::nullopt;
  const std::string& row = rows_[cell.row];
  std::pair<std::size_t, std::size_t> found{row.size(), row.size()};
  std::uint32_t column = 0;
  forEachScalar(row, [&](std::size_t at, char32_t c) {
    const std::uint32_t width = cellWidth(c);
    // The first character reaching past the column is the one on it. In "x中y" the wide character
    // covers columns 1 and 2, so both give its bytes, 1 to 4.
    if (width > 0 && cell.column < column + width) {
      found = {at, at + decodeUtf8Scalar(row, at).length};
      return false;
    }
    column += width;
    return true;
  });
  return std::pair{rowStarts_[cell.row] + found.first, rowStarts_[cell.row] + found.second};
}

std::optional<std::size_t> AccessibleText::offsetOfCell(ViewportCell cell) const {
  const auto bytes = bytesOfCell(cell);
  if (!bytes) return std::nullopt;
  return utf16Offset(bytes->first);
}

std::optional<ViewportCell> AccessibleText::cellOfOffset(std::size_t offset) const {
  const std::optional<std::size_t> byte = byteOffset(offset);
  if (!byte) return std::nullopt;
  // Goes from the bottom up because the end of a wrapped row is also the start of the next: that
  // offset belongs to column 0 below, not to the column after the upper row's text.
  for (std::size_t row = rowStarts_.size(); row-- > 0;) {
    const std::size_t start = rowStarts_[row];
    if (start == unplaced || start > *byte || *byte > start + rows_[row].size()) continue;
    std::uint32_t column = 0;
    forEachScalar(std::string_view(rows_[row]).substr(0, *byte - start), [&](std::size_t, char32_t c) {
      column += cellWidth(c);
      return true;
    });
    return ViewportCell{column, std::uint32_t(row)};
  }
  return std::nullopt;
}

// Tries the range starting at the first cell, then the one ending at the last, and takes one only
// if the text there equals the selection. When the last cell ends at offset 14, a selection of 9
// units is tried at 5.
TextRange AccessibleText::selectedRange(ViewportCell first, ViewportCell last) const {
  const std::optional<std::string> selected = selectedText();
  if (!selected) return {};
  const std::size_t length = utf16LengthOf(*selected);
  std::optional<TextRange> candidates[2];
  if (const std::optional<std::size_t> start = offsetOfCell(first)) candidates[0] = TextRange{*start, length};
  // The length test keeps the subtraction below from wrapping under zero.
  if (const auto bytes = bytesOfCell(last); bytes && utf16Offset(bytes->second) >= length) {
    candidates[1] = TextRange{utf16Offset(bytes->second) - length, length};
  }
  for (const std::optional<TextRange>& range : candidates) {
    if (range && stringForRange(*range) == selected) return *range;
  }
  return {};
}

namespace {

// The cell size in points, and the cursor's cell from the input method's
// point, which lies at the middle of the cell's bottom.
struct CursorCell {
  Size cell;
  ViewportCell at;
  double bottom = 0;
};

std::optional<CursorCell> cursorCell(const SurfaceViewModel& pane) {
  const nimbrel_surface_size_s size = nimbrel_surface_size(pane.surface());
  // A scale that is not positive counts as 1, so that the pixel sizes can be divided by it.
  const double scale = pane.contentScale > 0 ? pane.contentScale : 1;
  const Size cell{size.cell_width_px / scale, size.cell_height_px / scale};
  if (cell.width <= 0 || cell.height <= 0) return std::nullopt;
  double x = 0, y = 0, width = 0, height = 0;
  nimbrel_surface_ime_point(pane.surface(), &x, &y, &width, &height);
  // Half a cell up from the bottom edge lies inside the row: with cells 20 points high, y = 60
  // gives 2.5 and so row 2, where y alone would give 3.
  const double column = std::floor(x / cell.width), row = std::floor((y - cell.height / 2) / cell.height);
  if (column < 0 || row < 0) return std::nullopt;
  return CursorCell{cell, {std::uint32_t(column), std::uint32_t(row)}, y};
}

struct PlacedCell {
  double x = 0;
  double baseline = 0;
};

// Reads the text of this one cell for its position, which is copied before the text is freed; a
// negative x gives none.
std::optional<PlacedCell> placed(nimbrel_surface_t surface, ViewportCell cell) {
  const nimbrel_point_s point{NIMBREL_POINT_VIEWPORT, NIMBREL_POINT_COORD_EXACT, cell.column, cell.row};
  nimbrel_text_s text{};
  if (!nimbrel_surface_read_text(surface, {point, point, false}, &text)) return std::nullopt;
  const PlacedCell at{text.top_left_x, text.top_left_y};
  nimbrel_surface_free_text(surface, &text);
  if (at.x < 0) return std::nullopt;
  return at;
}

}  // namespace

TextRange accessibleSelectedRange(SurfaceViewModel& pane, const AccessibleText& text) {
  if (!pane.surface()) return {};
  nimbrel_text_s selection{};
  if (!nimbrel_surface_read_selection(pane.surface(), &selection)) return {};
  const bool shown = selection.top_left_x >= 0;
  const std::uint32_t first = selection.cell_offset, last = first + selection.cell_span;
  nimbrel_surface_free_text(pane.surface(), &selection);
  const std::uint32_t columns = nimbrel_surface_size(pane.surface()).columns;
  if (!shown || columns == 0) return {};
  // Cells are numbered row by row: with 80 columns, cell 165 is column 5 of row 2.
  return text.selectedRange({first % columns, first / columns}, {last % columns, last / columns});
}

std::size_t accessibleCursorOffset(SurfaceViewModel& pane, const AccessibleText& text) {
  if (!pane.surface()) return 0;
  const std::optional<CursorCell> cursor = cursorCell(pane);
  return cursor ? text.offsetOfCell(cursor->at).value_or(0) : 0;
}

std::optional<Rect> accessibleCharacterRect(SurfaceViewModel& pane, const AccessibleText& text, std::size_t offset) {
  if (!pane.surface()) return std::nullopt;
  const std::optional<ViewportCell> cell = text.cellOfOffset(offset);
  const std::optional<CursorCell> cursor = cursorCell(pane);
  if (!cell || !cursor) return std::nullopt;
  const std::optional<PlacedCell> target = placed(pane.surface(), *cell);
  const std::optional<PlacedCell> atCursor = placed(pane.surface(), cursor->at);
  if (!target || !atCursor) return std::nullopt;
  // Placed cells give the baseline; the cursor's cell gives how far below
  // it a cell ends.
  const double bottom = target->baseline + (cursor->bottom - atCursor->baseline);
  // With a cursor cell ending at 60 on baseline 55, a target on baseline 35 ends at 40; cells 20
  // high then put its top at 20.
  return Rect{{target->x, bottom - cursor->cell.height}, cursor->cell};
}

}  // namespace vorlix
