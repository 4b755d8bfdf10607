/*
 * Turns points named by the application into pins, and selections into text with a place on the
 * surface. To place a range, its two ends and the viewport's corners are all brought to list
 * coordinates, compared there, and then turned into cells counted from the viewport's top left and
 * into scaled positions. The text is copied into memory the application owns, and the result is
 * handed out only once each step has succeeded.
 */
#include "embed/SelectionText.h"

#include <algorithm>
#include <compare>
#include <cstdint>

#include "embed/Strings.h"
#include "platform/log/Log.h"
#include "terminal/PageList.h"

namespace nimbrel::embed {

namespace {

using terminal::Pin;
using terminal::point::Tag;

// Only the two low bits count, so a number out of range still gives a tag from 0 to 3: 5 is read
// as 1.
Tag tagOf(const nimbrel_point_s& point) noexcept { return Tag(point.tag & 0b11); }

// A pin as a row counted from the list's first row and a column, which
// orders pins in reading order.
struct ListCell {
  // Must stay ahead of x: the defaulted comparison goes by declaration order, so row 3, column 70
  // comes before row 4, column 0.
  std::uint64_t row;
  std::uint16_t x;

  constexpr auto operator<=>(const ListCell&) const = default;
};

std::optional<ListCell> listCellOf(const terminal::PageList& pages, const Pin& pin) noexcept {
  const std::optional<terminal::point::Point> point = pages.pointFromPin(Tag::screen, pin);
  if (!point) return std::nullopt;
  return ListCell{point->y, point->x};
}

// The defaults mean unplaced: -1 for both positions, with an empty offset and span.
struct Placement {
  double top_left_x = -1;
  double top_left_y = -1;
  std::uint32_t cell_offset = 0;
  std::uint32_t cell_span = 0;
};

// Where the range from `top_left` to `bottom_right` shows in the viewport;
// unplaced when it lies wholly above or below it. A range starting above
// the viewport starts at its first cell; one running below it counts its
// rows on past the last shown.
Placement placementOf(const surface::CoreSurface& core, const terminal::PageList& pages, const Pin& top_left,
                      const Pin& bottom_right) noexcept {
  const std::optional<ListCell> view_top = listCellOf(pages, pages.topLeftPin(Tag::viewport));
  const std::optional<Pin> view_end_pin = pages.bottomRightPin(Tag::viewport);
  const std::optional<ListCell> view_end = view_end_pin ? listCellOf(pages, *view_end_pin) : std::nullopt;
  const std::optional<ListCell> tl = listCellOf(pages, top_left);
  const std::optional<ListCell> br = listCellOf(pages, bottom_right);
  // An end that can't be resolved to a cell leaves the range unplaced too. The ends are compared
  // as cells, and a range that only touches the first or last shown cell still counts as visible.
  if (!view_top || !view_end || !tl || !br || *br < *view_top || *tl > *view_end) return {};

  const bool starts_above = tl->row < view_top->row;
  const std::uint64_t tx = starts_above ? 0 : tl->x;
  const std::uint64_t ty = starts_above ? 0 : tl->row - view_top->row;
  const std::uint64_t bx = br->x;
  const std::uint64_t by = br->row - view_top->row;

  const termio::SurfaceSize& size = core.size;
  const double cell_width = size.cell_width;
  const double cell_height = size.cell_height;
  // Cells are counted row by row. With 80 columns, a start at row 2, column 5 gives 2 * 80 + 5 =
  // 165; an end at row 3, column 4 is cell 244, so the span is 79. The span is the distance
  // between the two cells, hence 0 for a single cell.
  const std::uint32_t offset = std::uint32_t(ty * pages.cols + tx);
  // Pixels are divided by the content scale to give points, and y is the baseline of the first
  // row, not its top. With cells 20 high, a baseline of 5, row 2, padding 4 and scale 2, y is (40
  // + 20 - 5 + 4) / 2 = 29.5.
  return {
      .top_left_x = (double(tx) * cell_width + size.padding_left) / core.content_scale.x,
      .top_left_y = (double(ty) * cell_height + cell_height - core.font_metrics.cell_baseline + size.padding_top) /
                    core.content_scale.y,
      .cell_offset = offset,
      .cell_span = std::uint32_t(by * pages.cols + bx) - offset,
  };
}

Result<nimbrel_text_s> handedText(std::string_view text, const Placement& placement) noexcept {
  const nimbrel_string_s copy = TRY(terminatedString(text));
  return nimbrel_text_s{.top_left_x = placement.top_left_x,
                        .top_left_y = placement.top_left_y,
                        .cell_offset = placement.cell_offset,
                        .cell_span = placement.cell_span,
                        .text = copy.ptr,
                        .text_len = copy.len};
}

}  // namespace

std::optional<Pin> pointToPin(const nimbrel_point_s& point, const terminal::Screen& screen) noexcept {
  const terminal::PageList& pages = screen.pages;
  const Tag tag = tagOf(point);
  switch (point.coord) {
    case NIMBREL_POINT_COORD_EXACT: {
      // Holds a coordinate to the last index: 200 in 80 columns becomes 79. A count of zero gives
      // 0, as subtracting one from it would wrap around.
      const auto heldTo = [](std::uint32_t value, std::uint16_t count) {
        return std::min<std::uint32_t>(value, count == 0 ? 0 : count - 1u);
      };
      return pages.pin({.tag = tag,
                        .x = std::uint16_t(heldTo(point.x, pages.cols)),
                        .y = heldTo(point.y, pages.rows)});
    }
    case NIMBREL_POINT_COORD_TOP_LEFT:
      return pages.topLeftPin(tag);
    // Takes in any other coord value too, so an unknown one is read as the bottom right.
    default:
      return pages.bottomRightPin(tag);
  }
}

bool readSelectionText(const surface::CoreSurface& core, const terminal::Selection& selection,
                       nimbrel_text_s& out) noexcept {
  const auto failed = [](Error error) {
    log(Level::warning, "embedded_window", "error reading text err={}", error);
    return false;
  };
  const terminal::Screen& screen = core.terminal.screen();
  const Result<AllocatedText> text =
      screen.selectionString(core.allocator, {.selection = selection, .trim = false});
  if (!text) return failed(text.error());
  const terminal::PageList& pages = screen.pages;
  const Placement placement =
      placementOf(core, pages, selection.topLeft(pages.first), selection.bottomRight(pages.first));
  // The text so far is from the surface's allocator; this makes the second copy, from the global
  // allocator, which nimbrel_string_free gives back to.
  const Result<nimbrel_text_s> handed = handedText(text->view(), placement);
  if (!handed) return failed(handed.error());
  out = *handed;
  return true;
}

// The span here is in bytes, not cells: a five-byte text has span 5, with both positions left at
// -1.
Result<nimbrel_text_s> unplacedText(std::string_view text) noexcept {
  return handedText(text, {.cell_span = std::uint32_t(text.size())});
}

}  // namespace nimbrel::embed
