// A drag of the left button as a selection. By cell, a cell counts once
// the pointer has passed 60% of its width in the drag's direction, so a
// drag that barely enters a cell does not select it; after a double or
// triple click the selection grows by whole words or lines.

#include <algorithm>
#include <cmath>
#include <optional>

#include "surface/ClickedLine.h"
#include "surface/CoreSurface.h"

namespace nimbrel::surface {

namespace {

using terminal::Pin;

// The position's offset within its cell; positions left of the grid count as
// its first pixel, right of it as its last.
std::uint32_t offsetInCell(double position, std::uint32_t padding_left, std::uint64_t last_pixel,
                           std::uint32_t cell_width) noexcept {
  const double in_grid = position - double(padding_left);
  const std::uint64_t pixel = in_grid > 0 ? std::uint64_t(std::min(in_grid, double(last_pixel))) : 0;
  return std::uint32_t(pixel % cell_width);
}

// The next cell in reading order, or in a rectangle the next one in the row,
// held at the row's end; none past the list's last row.
std::optional<Pin> cellAfter(const Pin& cell, std::uint16_t cols, bool rectangle) noexcept {
  if (cell.x + 1 < cols) return Pin{.node = cell.node, .y = cell.y, .x = std::uint16_t(cell.x + 1)};
  if (rectangle) return Pin{.node = cell.node, .y = cell.y, .x = cell.x};
  const terminal::PinMove below = cell.down(1);
  if (below.overflowed()) return std::nullopt;
  return Pin{.node = below.pin.node, .y = below.pin.y, .x = 0};
}

std::optional<Pin> cellBefore(const Pin& cell, std::uint16_t cols, bool rectangle) noexcept {
  if (cell.x > 0) return Pin{.node = cell.node, .y = cell.y, .x = std::uint16_t(cell.x - 1)};
  if (rectangle) return Pin{.node = cell.node, .y = cell.y, .x = 0};
  const terminal::PinMove above = cell.up(1);
  if (above.overflowed()) return std::nullopt;
  return Pin{.node = above.pin.node, .y = above.pin.y, .x = std::uint16_t(cols - 1)};
}

// The click pin as a plain pin; none without one on the active screen.
std::optional<Pin> clickCell(MouseState& mouse) noexcept {
  const Pin* pin = mouse.clickPin();
  if (pin == nullptr) return std::nullopt;
  return Pin{.node = pin->node, .y = pin->y, .x = pin->x};
}

}  // namespace

Result<void> CoreSurface::dragSelection(const Pin& current, double x) noexcept {
  terminal::Screen& screen = terminal.screen();
  const std::optional<Pin> clicked_cell = clickCell(mouse);
  if (!clicked_cell) return {};
  const Pin& click = *clicked_cell;
  const std::uint32_t cell_width = size.cell_width;
  if (cell_width == 0) return screen.select(std::nullopt);

  const auto threshold = std::uint32_t(std::lround(cell_width * 0.6));
  const std::uint32_t past_left = size.screen_width - std::min(size.screen_width, size.padding_left);
  const std::uint32_t grid_width = past_left - std::min(past_left, size.padding_right);
  const std::uint64_t columns = std::max<std::uint32_t>(1, grid_width / cell_width);
  const std::uint64_t last_pixel = std::uint64_t(cell_width) * columns - 1;
  const std::uint32_t current_offset = offsetInCell(x, size.padding_left, last_pixel, cell_width);
  const std::uint32_t click_offset = offsetInCell(mouse.click_x, size.padding_left, last_pixel, cell_width);

  const bool rectangle = mouse.mods.has(input::Mods::alt);
  const bool in_click_cell = current.samePlace(click);
  const bool backwards = in_click_cell ? current_offset < click_offset
                         : rectangle   ? current.x < click.x
                                       : current.before(click);

  const std::uint16_t cols = screen.pages.cols;
  std::optional<Pin> start = click;
  std::optional<Pin> end = current;
  if (backwards) {
    if (click_offset < threshold) start = cellBefore(click, cols, rectangle);
    if (current_offset >= threshold) end = cellAfter(current, cols, rectangle);
  } else {
    if (click_offset >= threshold) start = cellAfter(click, cols, rectangle);
    if (current_offset < threshold) end = cellBefore(current, cols, rectangle);
  }
  if (!start || !end) return screen.select(std::nullopt);

  // No cell lies between the adjusted ends in the drag's direction.
  const bool start_moved = !start->samePlace(click);
  const bool end_moved = !end->samePlace(current);
  const bool end_at_click = rectangle ? end->x == click.x : end->samePlace(click);
  const bool start_at_current = rectangle ? start->x == current.x : start->samePlace(current);
  if ((in_click_cell && start_moved) || (start_moved && end_at_click) || (end_moved && start_at_current)) {
    return screen.select(std::nullopt);
  }
  return screen.select(terminal::Selection::untracked(*start, *end, rectangle));
}

Result<void> CoreSurface::extendWordDrag(const Pin& pin) noexcept {
  terminal::Screen& screen = terminal.screen();
  const std::optional<Pin> clicked_cell = clickCell(mouse);
  if (!clicked_cell) return {};
  const Pin& click = *clicked_cell;
  const std::span<const char32_t> boundaries = config.selection_word_chars;
  const std::optional<terminal::Selection> from_click = screen.nearestWordBetween(click, pin, boundaries);
  if (!from_click) return setSelection(std::nullopt);
  const std::optional<terminal::Selection> from_pin = screen.nearestWordBetween(pin, click, boundaries);
  if (!from_pin) return setSelection(std::nullopt);
  if (pin.before(click)) {
    return screen.select(terminal::Selection::untracked(from_pin->start(), from_click->end(), false));
  }
  return screen.select(terminal::Selection::untracked(from_click->start(), from_pin->end(), false));
}

Result<void> CoreSurface::extendLineDrag(const Pin& pin) noexcept {
  terminal::Screen& screen = terminal.screen();
  const std::optional<Pin> clicked_cell = clickCell(mouse);
  if (!clicked_cell) return {};
  const Pin& click = *clicked_cell;
  const std::optional<terminal::Selection> dragged = clickedLine(screen, pin);
  if (!dragged) return {};
  std::optional<terminal::Selection> clicked = clickedLine(screen, click);
  if (!clicked) clicked = clickedLine(screen, click, false);
  if (!clicked) return {};
  if (pin.before(click)) {
    return screen.select(terminal::Selection::untracked(dragged->start(), clicked->end(), false));
  }
  return screen.select(terminal::Selection::untracked(clicked->start(), dragged->end(), false));
}

}  // namespace nimbrel::surface
