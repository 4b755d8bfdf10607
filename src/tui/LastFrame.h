#pragma once

// What was last sent to the terminal, cell for cell, so that a render
// writes only what changed. Its texts are copies in one arena per size,
// dropped whole when the size changes.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "base/Error.h"
#include "tui/Cell.h"
#include "tui/Command.h"
#include "tui/Style.h"

namespace nimbrel::tui {

struct LastCell {
  ArenaArray<char> char_;  // the grapheme
  ArenaArray<char> uri;
  ArenaArray<char> uri_id;  // the link's parameters
  Style style;
  // Covered by a wide character or a scaled glyph in the last frame.
  bool skipped = false;
  bool default_ = true;
  // Drawn by the terminal as part of a scaled glyph that starts elsewhere:
  // never written.
  bool skip = false;
};

struct LastFrame {
  std::optional<config::Arena> arena;  // owns the cells and their texts
  std::span<LastCell> cells;           // row-major, width x height
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint16_t cursor_row = 0;
  std::uint16_t cursor_col = 0;
  bool cursor_vis = false;
  CursorShape cursor_shape = 0;
  MouseShape mouse_shape = MouseShape::default_;

  // Drops the old frame and makes blank cells for the new size in a new
  // arena over `allocator`. OutOfMemory, after which the frame is empty.
  [[nodiscard]] Result<void> rebuild(Allocator& allocator, std::uint16_t new_width, std::uint16_t new_height) noexcept;
  // Frees the arena and everything in it; the frame is empty afterwards.
  void release() noexcept;
};

// Makes `list` hold a copy of `bytes`. OutOfMemory, after which it is empty.
[[nodiscard]] Result<void> assign(config::Arena& arena, ArenaArray<char>& list, std::string_view bytes) noexcept;

inline std::string_view view(const ArenaArray<char>& list) noexcept { return {list.items().data(), list.size()}; }

}  // namespace nimbrel::tui
