// Placing an image at the cursor, and moving the cursor past it.

#include <algorithm>

#include "platform/log/Log.h"
#include "terminal/Terminal.h"
#include "terminal/kitty/Graphics.h"

namespace nimbrel::terminal::kitty::graphics {

namespace {

constexpr Scope display_scope = "kitty_gfx";

// The image a display names: by id, else the newest with its number (the
// first met among equally new ones).
const Image* findImage(const ImageStorage& storage, const Display& display) noexcept {
  if (display.image_id != 0) return storage.image(display.image_id);
  const Image* newest = nullptr;
  for (const auto& [id, stored] : storage.images()) {
    if (stored.image.image_number != display.image_number) continue;
    if (newest == nullptr || stored.image.transmit_time > newest->transmit_time) newest = &stored.image;
  }
  return newest;
}

Placement placementOf(const Display& display, TrackedPin pin) noexcept {
  return {.pin = std::move(pin),
          .x_offset = display.x_offset,
          .y_offset = display.y_offset,
          .source_x = display.x,
          .source_y = display.y,
          .source_width = display.width,
          .source_height = display.height,
          .columns = display.columns,
          .rows = display.rows,
          .z = display.z};
}

// Moves the cursor below and right of an image placed at `column`. After
// twice the screen's rows of line feeds the cursor stands on the bottom
// margin over a blank region, so more would only push blank rows into the
// scrollback: the count is capped there.
void moveCursorPast(Terminal& terminal, const Image& image, const Display& display, std::uint16_t column) noexcept {
  const CellSize size = cellSize(image, display.width, display.height, display.columns, display.rows,
                                 display.x_offset, display.y_offset, cellGeometry(terminal));
  const std::uint64_t line_feeds = std::min<std::uint64_t>(size.rows, 2u * terminal.rows);
  for (std::uint64_t i = 0; i < line_feeds; ++i) {
    if (const Result<void> moved = terminal.index(); !moved) {
      log(Level::warning, display_scope, "failed to move cursor: {}", moved.error());
      break;
    }
  }
  const std::uint64_t next_column = std::uint64_t(column) + size.columns + 1;
  // After line feeds the zero-based row, read as one-based, is the image's
  // last row; without any (no rows, or no pixel size) the cursor keeps its row.
  const std::uint16_t y = terminal.screen().cursor.y;
  terminal.setCursorPos(grid::Row(line_feeds > 0 ? y : std::uint16_t(y + 1)),
                        grid::Column(std::uint16_t(std::min<std::uint64_t>(next_column, UINT16_MAX))));
}

}  // namespace

Response display(Terminal& terminal, const Display& display) noexcept {
  if (display.image_id == 0 && display.image_number == 0) return {"EINVAL: image ID or number required"};
  Screen& screen = terminal.screen();
  ImageStorage& storage = screen.kitty_images;
  const Image* const image = findImage(storage, display);
  if (image == nullptr) {
    return {"ENOENT: image not found", display.image_id, display.image_number, display.placement_id};
  }
  const auto answer = [&](std::string_view message) {
    return Response{message, image->image_id, display.image_number, display.placement_id};
  };
  if (display.virtual_placement && display.parent_id != 0) {
    return answer("EINVAL: virtual placement cannot refer to a parent");
  }

  TrackedPin pin;
  const std::uint16_t column = screen.cursor.x;
  if (!display.virtual_placement) {
    const Pin& at = *screen.cursor.pin;
    Result<TrackedPin> tracked = screen.pages.trackPin(Pin{.node = at.node, .y = at.y, .x = at.x});
    if (!tracked) {
      log(Level::warning, display_scope, "failed to create pin for Kitty graphics err={}", tracked.error());
      return answer("EINVAL: failed to prepare terminal state");
    }
    pin = std::move(*tracked);
  }
  const PlacementKey key = display.placement_id != 0
                               ? PlacementKey{image->image_id, display.placement_id, true}
                               : PlacementKey{image->image_id, storage.takeInternalPlacementId(), false};
  if (!storage.place(key, placementOf(display, std::move(pin)))) return answer("ENOMEM: out of memory");
  storage.dirty = true;

  if (!display.virtual_placement && display.cursor_movement == Display::CursorMovement::after) {
    moveCursorPast(terminal, *image, display, column);
  }
  return answer("OK");
}

}  // namespace nimbrel::terminal::kitty::graphics
