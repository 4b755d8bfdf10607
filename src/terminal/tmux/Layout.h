#pragma once

// tmux's layout strings: how a window is divided into panes.
//
//   5468,159x48,0,0{79x48,0,0,1,79x48,80,0,2}
//   ^checksum   ^cell: width x height, x, y, then ",id" for a pane,
//                      "{...}" for cells side by side, "[...]" for cells
//                      one above the other
//
// Any program can print a control-mode DCS with a layout whose checksum it
// computes, so the tree is bounded: lists nest at most `max_depth` deep and
// hold at most `max_children` cells, and a pane is 1 to 65535 cells wide and
// high, as a terminal's size must be.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel::terminal::tmux {

struct Layout {
  struct Pane {
    std::uint64_t id;  // tmux's pane id without its "%"
  };
  // Left to right.
  struct Horizontal {
    std::span<Layout> children;
  };
  // Top to bottom.
  struct Vertical {
    std::span<Layout> children;
  };
  using Content = std::variant<Pane, Horizontal, Vertical>;

  static constexpr std::size_t max_depth = 32;
  static constexpr std::size_t max_children = 4096;
  static constexpr std::uint64_t max_pane_size = 65535;

  std::uint64_t width;
  std::uint64_t height;
  std::uint64_t x;  // column of the left edge in the window, from 0
  std::uint64_t y;  // row of the top edge, from 0
  Content content;

  // The whole string as tmux sends it, checksum first. SyntaxError,
  // ChecksumMismatch (upper-case digits too) or OutOfMemory; on error nothing
  // stays allocated.
  [[nodiscard]] static Result<Layout> parseWithChecksum(Allocator& alloc, std::string_view text) noexcept;

  // The one cell that starts at `position` in `text`; `position` then stands
  // after it. SyntaxError or OutOfMemory; on error nothing stays allocated.
  // Each list of children is one block from `alloc`, exactly its size.
  [[nodiscard]] static Result<Layout> parse(Allocator& alloc, std::string_view text, std::size_t& position) noexcept;

  // The checksum of the text after the checksum's comma.
  [[nodiscard]] static std::uint16_t checksum(std::string_view body) noexcept;

  // Frees the lists of children, recursively; for an allocator that frees
  // blocks one by one (an arena is reset instead).
  void release(Allocator& alloc) noexcept;
};

}  // namespace nimbrel::terminal::tmux
