#pragma once

// One tmux pane as the viewer mirrors it: a terminal and the one stream that
// feeds it for the pane's whole life. tmux cuts a pane's output anywhere, so
// a sequence or character cut between two %output lines is completed by the
// next one.

#include <cstdint>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "terminal/Terminal.h"
#include "terminal/TerminalStream.h"
#include "terminal/kitty/ImageBudget.h"

namespace nimbrel::terminal::tmux::viewer {

class Pane {
 public:
  // Scrollback of a pane terminal, in bytes of page memory.
  static constexpr std::uint64_t scrollback_limit = 10000;

  // A pane with a terminal of `cols` by `rows` cells, in memory from `alloc`,
  // whose images count against `images`, which must outlive it. OutOfMemory.
  [[nodiscard]] static Result<Pane*> create(Allocator& alloc, std::uint64_t id, std::uint16_t cols,
                                            std::uint16_t rows, kitty::graphics::ImageBudget& images) noexcept;
  static void destroy(Allocator& alloc, Pane* pane) noexcept;

  Pane(std::uint64_t id, Terminal terminal) noexcept
      : id(id), terminal(std::move(terminal)), stream(StreamHandler(this->terminal)) {}
  Pane(const Pane&) = delete;
  Pane& operator=(const Pane&) = delete;

  // Feeds the data of an %output line, tmux's escapes undone.
  void output(std::string_view escaped) noexcept;

  const std::uint64_t id;
  Terminal terminal;
  TerminalStream<StreamHandler> stream;
  // tmux said the pane shows its alternate screen: its captures without
  // "-a" are of that screen, those with "-a" of the main one.
  bool tmux_alternate_on = false;
  // The pane's captures are in; until then a pane state only tells which
  // screen the pane shows, as the rest would change how the captures land.
  bool captured = false;
};

}  // namespace nimbrel::terminal::tmux::viewer
