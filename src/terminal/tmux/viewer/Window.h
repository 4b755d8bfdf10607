#pragma once

// A tmux window as the viewer keeps it: its id, its size as list-windows
// reported it, and its layout tree, which lives in an arena of its own.

#include <cstdint>

#include "base/Arena.h"
#include "base/GrowableArray.h"
#include "terminal/tmux/Layout.h"

namespace nimbrel::terminal::tmux::viewer {

struct Window {
  std::uint64_t id;
  std::uint64_t width;
  std::uint64_t height;
  // Owned by whoever holds the window: the viewer's list, or a list being
  // built. Holds every allocation of `layout`.
  config::Arena* layout_arena;
  Layout layout;
};

// Frees each window's arena and the list's storage; the list is then empty.
inline void releaseWindows(Allocator& alloc, GrowableArray<Window>& windows) noexcept {
  for (const Window& window : windows) alloc.destroy(window.layout_arena);
  windows.release(alloc);
}

}  // namespace nimbrel::terminal::tmux::viewer
