/*
 * Rebuilds and empties the record of the last frame, whose cells and texts live in one arena; a
 * failed rebuild leaves it empty.
 */
#include "tui/LastFrame.h"

#include <memory>

namespace nimbrel::tui {

Result<void> assign(config::Arena& arena, ArenaArray<char>& list, std::string_view bytes) noexcept {
  list.clear();
  TRY(list.reserve(arena, bytes.size()));
  for (const char byte : bytes) TRY(list.append(arena, byte));
  return {};
}

Result<void> LastFrame::rebuild(Allocator& allocator, std::uint16_t new_width, std::uint16_t new_height) noexcept {
  release();
  arena.emplace(allocator);
  // Widened before multiplying, since 65535 x 65535 overflows a 32-bit int.
  const std::size_t count = std::size_t(new_width) * new_height;
  if (count != 0) {
    const Result<std::span<LastCell>> made = arena->allocArray<LastCell>(count);
    if (!made) {
      release();
      return fail(made.error());
    }
    // Constructs the cells in place, so that assign() below works on live lists.
    std::uninitialized_fill(made->begin(), made->end(), LastCell{});
    for (LastCell& cell : *made) {
      if (!assign(*arena, cell.char_, " ")) {
        release();
        return fail(Error::OutOfMemory);
      }
    }
    cells = *made;
  }
  // Set only on success, so the size never describes cells that were not made.
  width = new_width;
  height = new_height;
  return {};
}

void LastFrame::release() noexcept {
  arena.reset();
  cells = {};
  width = height = 0;
  cursor_row = cursor_col = 0;
  cursor_vis = false;
  cursor_shape = 0;
  mouse_shape = MouseShape::default_;
}

}  // namespace nimbrel::tui
