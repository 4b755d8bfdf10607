/*
 * Computes the final box of a glyph in three stages: the group box is derived from the glyph's,
 * scaled about its centre by the size mode, then moved by the alignments. All fitting is done on
 * the group, and the last line turns the result back into the glyph's own box. With no size mode
 * and no alignment, scale and position stay as they were.
 */
#include "font/Constraint.h"

#include <algorithm>

namespace nimbrel::font {

namespace {

using Align = Constraint::Align;
using Size = Constraint::Size;

}  // namespace

Constraint::Box Constraint::constrain(Box glyph, const Metrics& metrics,
                                      std::uint8_t constraint_width) const noexcept {
  // The face's own cell; the rounded cell width steps to the next cell.
  const double cell_w = metrics.face_width;
  const double cell_h = metrics.face_height;
  const double step = metrics.cell_width;
  const std::uint8_t cells =
      size == Size::stretch && cell_w > 0.9 * cell_h ? 1 : std::min(max_constraint_width, constraint_width);

  // A glyph 4 wide with a relative width of 0.5 belongs to a group 8 wide; a relative x of 0.25
  // puts the group's left edge 2 before the glyph's.
  const double group_w = glyph.width / relative_width;
  const double group_h = glyph.height / relative_height;
  const double group_x = glyph.x - group_w * relative_x;
  const double group_y = glyph.y - group_h * relative_y;

  double scale_w = 1;
  double scale_h = 1;
  if (size != Size::none) {
    const double one_cell_ref = height == Height::icon ? metrics.icon_height_single : cell_h;
    const double ref = height == Height::icon && cells >= 2 ? metrics.icon_height : one_cell_ref;
    const double vertical = (1 - pad_top - pad_bottom) * ref / group_h;
    const double horizontal = (cells - pad_left - pad_right) * cell_w / group_w;
    const double both = std::min(horizontal, vertical);
    switch (size) {
      case Size::none:
        break;
      case Size::fit:
        scale_w = scale_h = std::min({horizontal, 1.0, vertical});
        break;
      case Size::cover:
        scale_w = scale_h = both;
        break;
      case Size::cover_one_cell:
        scale_w = scale_h = both;
        // Enlarged only as far as one cell holds it.
        if (cells == 2 && both > 1) {
          // In cells of 10 by 20 without padding, a group of 8 by 10 could grow by 2 over two
          // cells but gets 10 / 8 = 1.25. One 15 wide would need shrinking for one cell, so it
          // stays at 1.
          scale_w = scale_h = std::max(std::min((1 - pad_left - pad_right) * cell_w / group_w,
                                                (1 - pad_top - pad_bottom) * one_cell_ref / group_h),
                                       1.0);
        }
        break;
      case Size::stretch:
        scale_w = horizontal;
        scale_h = vertical;
        break;
    }
    if (max_aspect && group_w * scale_w > *max_aspect * group_h * scale_h) {
      scale_w = *max_aspect * group_h * scale_h / group_w;
    }
  }

  const double scaled_w = group_w * scale_w;
  const double scaled_h = group_h * scale_h;
  double x = group_x + group_w / 2 - scaled_w / 2;
  double y = group_y + group_h / 2 - scaled_h / 2;

  if (size != Size::none || align_vertical != Align::none) {
    // The y at which the group's upper edge meets the padded top, as y is a bottom edge. It falls
    // below bottom when the group is too tall; std::clamp must not be given such bounds, hence the
    // middle.
    const double top = metrics.face_y + cell_h - scaled_h - pad_top * cell_h;
    const double bottom = pad_bottom * cell_h + metrics.face_y;
    const double middle = (top + bottom) / 2;
    switch (align_vertical) {
      case Align::none:
        y = top < bottom ? middle : std::clamp(y, bottom, top);
        break;
      case Align::start:
        y = bottom;
        break;
      case Align::end:
        y = top;
        break;
      case Align::center:
      case Align::center_first_cell:
        y = middle;
        break;
    }
  }

  if (size != Size::none || align_horizontal != Align::none) {
    const double left = pad_left * cell_w;
    // The last cell starts at whole steps but is one face width wide: with a face width of 9.6, a
    // step of 10, two cells and a group of 12, right is 7.6.
    const double right = cell_w + step * (cells - 1) - scaled_w - pad_right * cell_w;
    switch (align_horizontal) {
      case Align::none:
        // The outer max lets the left edge win when the group is too wide and right is less than
        // left.
        x = std::max(left, std::min(x, right));
        break;
      case Align::start:
        x = left;
        break;
      case Align::end:
        x = std::max(left, right);
        break;
      case Align::center:
        x = std::max(left, (left + right) / 2);
        break;
      case Align::center_first_cell:
        x = std::max(left, (left + cell_w - scaled_w - pad_right * cell_w) / 2);
        break;
    }
  }

  return {glyph.width * scale_w, glyph.height * scale_h, x + relative_x * scaled_w, y + relative_y * scaled_h};
}

}  // namespace nimbrel::font
