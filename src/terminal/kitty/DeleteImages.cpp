// Deleting placements and images by the delete command's selectors.

#include <limits>

#include "platform/log/Log.h"
#include "terminal/Terminal.h"
#include "terminal/kitty/Graphics.h"

namespace nimbrel::terminal::kitty::graphics {

namespace {

constexpr Scope delete_scope = "kitty_gfx";

using Kind = Delete::Kind;

// A one-based cell coordinate as a zero-based one; none when it does not fit.
std::optional<std::uint16_t> zeroBased(std::uint32_t coordinate) noexcept {
  // The subtraction is unsigned, so a coordinate of 0 wraps to 4294967295 and is rejected by the
  // same test as one that is too large. 65536 gives 65535 and is the last that fits.
  if (coordinate - 1 > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
  return std::uint16_t(coordinate - 1);
}

// Removes every placement whose rectangle `covers`, a virtual one never.
template <class Covers>
void deleteCovering(Terminal& terminal, bool delete_images, Covers&& covers) noexcept {
  ImageStorage& storage = terminal.screen().kitty_images;
  const CellGeometry geometry = cellGeometry(terminal);
  storage.removePlacementsIf(
      [&](const PlacementKey& key, const Placement& placement) {
        const Image* const image = storage.image(key.image_id);
        // Without its image a placement's rectangle cannot be worked out, so it is kept.
        if (image == nullptr) return false;
        const std::optional<PlacementRect> rect = placement.rect(*image, geometry);
        return rect && covers(*rect, placement);
      },
      delete_images);
}

// Finds the image with the selector's number that was transmitted last and deletes by its id. It
// scans all the images, since a number may be shared by several.
void deleteNewest(ImageStorage& storage, const Delete& selector) noexcept {
  const Image* newest = nullptr;
  for (const auto& [id, stored] : storage.images()) {
    if (stored.image.image_number != selector.image_number) continue;
    // The strict comparison keeps the first one met when two times are equal.
    if (newest == nullptr || stored.image.transmit_time > newest->transmit_time) newest = &stored.image;
  }
  if (newest == nullptr) return;
  storage.deleteById(newest->image_id, selector.placement_id, selector.delete_data);
  storage.dirty = true;
}

// An empty z matches placements at any depth; otherwise only those at exactly that z are removed.
void deleteAtCell(Terminal& terminal, const Delete& selector, std::optional<std::int32_t> z) noexcept {
  if (selector.x == 0 || selector.y == 0) {
    log(Level::warning, delete_scope, "delete intersect cell coords must be at least 1");
    return;
  }
  const std::optional<std::uint16_t> x = zeroBased(selector.x);
  const std::optional<std::uint16_t> y = zeroBased(selector.y);
  // Zero was refused above, so this catches only coordinates past 65536, which are dropped without
  // a warning.
  if (!x || !y) return;
  deleteIntersecting(terminal, {point::Tag::active, *x, *y}, selector.delete_data, z);
}

void deleteRange(ImageStorage& storage, const Delete& selector) noexcept {
  // Delete::parse demands that x and y be present and in order but lets x=0 through, so zero has
  // to be caught here.
  if (selector.x == 0 || selector.y == 0) {
    log(Level::warning, delete_scope, "delete range values must be greater than zero");
    return;
  }
  if (selector.x > selector.y) {
    log(Level::warning, delete_scope, "delete range 'x' ({}) must be less than or equal to 'y' ({})", selector.x,
        selector.y);
    return;
  }
  // Both ends count: x=3 and y=5 take the placements of images 3, 4 and 5. Only the id is
  // compared, so virtual placements go too.
  storage.removePlacementsIf(
      [&](const PlacementKey& key, const Placement&) { return key.image_id >= selector.x && key.image_id <= selector.y; },
      selector.delete_data);
  storage.dirty = true;
}

void deleteColumn(Terminal& terminal, const Delete& selector) noexcept {
  if (selector.x == 0) {
    log(Level::warning, delete_scope, "delete column must be greater than zero");
    return;
  }
  // Kept wide instead of going through zeroBased: a column beyond the 16-bit range is simply
  // compared and lies in no rectangle. The check above keeps the subtraction from wrapping.
  const std::uint64_t column = selector.x - 1;
  deleteCovering(terminal, selector.delete_data, [&](const PlacementRect& rect, const Placement&) {
    return column >= rect.top_left.x && column <= rect.bottom_right.x;
  });
  terminal.screen().kitty_images.dirty = true;
}

void deleteRow(Terminal& terminal, const Delete& selector) noexcept {
  if (selector.y == 0) {
    log(Level::warning, delete_scope, "delete row must be greater than zero");
    return;
  }
  const std::optional<std::uint16_t> y = zeroBased(selector.y);
  if (!y) return;
  // The row is resolved to a pin once, before the placements are walked; if the active area has no
  // such row, nothing is deleted and dirty stays as it was.
  const std::optional<Pin> row = terminal.screen().pages.pin({point::Tag::active, 0, *y});
  if (!row) return;
  deleteCovering(terminal, selector.delete_data, [&](const PlacementRect& rect, const Placement&) {
    Pin at = *row;
    // Moves the pin to the rectangle's own left column, so that contains decides by the row alone.
    // Left at column 0, it would miss a placement that starts at column 10.
    at.x = rect.top_left.x;
    return rect.contains(at);
  });
  terminal.screen().kitty_images.dirty = true;
}

}  // namespace

// Shared by the cursor and cell selectors. The point is zero-based, so callers holding protocol
// coordinates convert them first.
void deleteIntersecting(Terminal& terminal, point::Point point, bool delete_images,
                        std::optional<std::int32_t> z) noexcept {
  const std::optional<Pin> at = terminal.screen().pages.pin(point);
  if (!at) return;
  deleteCovering(terminal, delete_images, [&](const PlacementRect& rect, const Placement& placement) {
    return (!z || placement.z == *z) && rect.contains(*at);
  });
  terminal.screen().kitty_images.dirty = true;
}

// Runs the selector on the current screen's image storage. The branches that carry out a deletion
// set dirty even when no placement matched, while refused arguments return before that.
void deleteImages(Terminal& terminal, const Delete& selector) noexcept {
  ImageStorage& storage = terminal.screen().kitty_images;
  const bool delete_images = selector.delete_data;
  switch (selector.kind) {
    case Kind::all:
      // Virtual placements survive a delete of everything; they must be named by another selector
      // such as their id.
      storage.removePlacementsIf([](const PlacementKey&, const Placement& placement) { return !placement.isVirtual(); },
                                 delete_images);
      if (delete_images) storage.deleteUnused();
      storage.dirty = true;
      return;
    case Kind::id:
      storage.deleteById(selector.image_id, selector.placement_id, delete_images);
      storage.dirty = true;
      return;
    case Kind::newest:
      deleteNewest(storage, selector);
      return;
    case Kind::intersect_cursor: {
      const Screen& screen = terminal.screen();
      // The cursor position is already zero-based and needs no conversion.
      deleteIntersecting(terminal, {point::Tag::active, screen.cursor.x, screen.cursor.y}, delete_images);
      return;
    }
    case Kind::animation_frames:
      return;
    case Kind::intersect_cell:
      deleteAtCell(terminal, selector, std::nullopt);
      return;
    case Kind::intersect_cell_z:
      // An absent z was read as 0, so this kind then matches depth 0 only, not every depth.
      deleteAtCell(terminal, selector, selector.z);
      return;
    case Kind::range:
      deleteRange(storage, selector);
      return;
    case Kind::column:
      deleteColumn(terminal, selector);
      return;
    case Kind::row:
      deleteRow(terminal, selector);
      return;
    case Kind::z_index:
      storage.removePlacementsIf(
          [&](const PlacementKey&, const Placement& placement) {
            // No rectangle is consulted here, so virtual placements have to be excluded
            // explicitly.
            return !placement.isVirtual() && placement.z == selector.z;
          },
          delete_images);
      storage.dirty = true;
      return;
  }
}

}  // namespace nimbrel::terminal::kitty::graphics
