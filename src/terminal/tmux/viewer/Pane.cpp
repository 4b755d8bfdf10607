/*
 * Creates a pane around its terminal and passes tmux's output to the pane's stream, decoded piece
 * by piece through a fixed buffer.
 */
#include "terminal/tmux/viewer/Pane.h"

#include <array>

#include "terminal/tmux/viewer/OutputEscapes.h"

namespace nimbrel::terminal::tmux::viewer {

Result<Pane*> Pane::create(Allocator& alloc, std::uint64_t id, std::uint16_t cols, std::uint16_t rows,
                           kitty::graphics::ImageBudget& images) noexcept {
  // A mirror may hold many panes: each takes page blocks only as it fills.
  Terminal terminal = TRY(Terminal::init(alloc, {.cols = cols,
                                                 .rows = rows,
                                                 .scrollback_limit = scrollback_limit,
                                                 .image_storage_limit = images.limit,
                                                 .image_budget = &images,
                                                 .preheat_pages = false}));
  return alloc.create<Pane>(id, std::move(terminal));
}

void Pane::destroy(Allocator& alloc, Pane* pane) noexcept { alloc.destroy(pane); }

void Pane::output(std::string_view escaped) noexcept {
  // On the stack, so decoding needs no memory from the allocator. 10000 plain bytes go through as
  // 4096, 4096 and 1808.
  std::array<char, 4096> bytes;
  std::size_t position = 0;
  while (position < escaped.size()) {
    // With input left and room in the buffer, a call reads at least one byte, so the loop ends.
    const std::size_t n = unescapeOutput(escaped, position, bytes);
    stream.nextSlice({bytes.data(), n});
  }
}

}  // namespace nimbrel::terminal::tmux::viewer
