// The viewer's windows, their layouts and the pane terminals that follow them.

#include <algorithm>

#include "platform/log/Log.h"
#include "terminal/PageList.h"
#include "terminal/tmux/viewer/ReplyFields.h"
#include "terminal/tmux/viewer/Viewer.h"

namespace nimbrel::terminal::tmux::viewer {

namespace {

// The layout string parsed into a new arena, which the window will own.
Result<Window> windowWithLayout(Allocator& alloc, std::uint64_t id, std::uint64_t width, std::uint64_t height,
                                std::string_view layout) noexcept {
  config::Arena* const arena = TRY(alloc.create<config::Arena>(alloc));
  const Result<Layout> tree = Layout::parseWithChecksum(*arena, layout);
  if (!tree) {
    log(Level::info, Viewer::log_scope, "failed to parse window layout id={} layout={}", id, layout);
    alloc.destroy(arena);
    return fail(tree.error());
  }
  return Window{id, width, height, arena, *tree};
}

// One more pane of `cols` by `rows` cells beside `placed` ones whose grids
// take `grid_bytes` of pages, which it adds to; OutOfSpace, logged, past the
// mirror's bounds.
Result<void> admitPane(std::uint64_t id, std::uint16_t cols, std::uint16_t rows, std::size_t placed,
                       std::uint64_t& grid_bytes) noexcept {
  if (placed == Viewer::max_panes) {
    log(Level::error, Viewer::log_scope, "too many panes: refusing pane id={}, a mirror holds at most {}", id,
        Viewer::max_panes);
    return fail(Error::OutOfSpace);
  }
  grid_bytes += PageList::activeAreaSize(cols, rows);
  if (grid_bytes > Viewer::max_pane_grid_bytes) {
    log(Level::error, Viewer::log_scope,
        "panes too large: refusing pane id={} of {}x{} cells, the panes would take more than {} bytes of pages", id,
        cols, rows, Viewer::max_pane_grid_bytes);
    return fail(Error::OutOfSpace);
  }
  return {};
}

// One line of the list-windows reply: "$session @window width height layout".
Result<Window> parseWindowLine(Allocator& alloc, std::string_view line) noexcept {
  ReplyFields fields(line, ' ');
  TRY(fields.id('$'));  // checked, not used
  const std::uint64_t id = TRY(fields.id('@'));
  const std::uint64_t width = TRY(fields.number());
  const std::uint64_t height = TRY(fields.number());
  const std::string_view layout = TRY(fields.text());
  TRY(fields.end());
  return windowWithLayout(alloc, id, width, height, layout);
}

}  // namespace

Result<void> Viewer::receivedListWindows(std::string_view reply) noexcept {
  GrowableArray<Window> windows;
  const Result<void> parsed = forEachLine(reply, [&](std::string_view line) -> Result<void> {
    const Result<Window> window = parseWindowLine(*alloc_, line);
    if (!window) {
      log(Level::info, log_scope, "failed to parse list-windows line: {}", line);
      return fail(window.error());
    }
    if (const Result<void> added = windows.append(*alloc_, *window); !added) {
      alloc_->destroy(window->layout_arena);
      return added;
    }
    return {};
  });
  if (const Result<void> synced = parsed ? syncLayouts(windows.items()) : parsed; !synced) {
    releaseWindows(*alloc_, windows);
    return synced;
  }
  windows.release(*alloc_);  // the viewer owns the windows' arenas now
  return appendAction(Action{Action::Windows{session_.windows.items()}});
}

Result<void> Viewer::layoutChanged(std::uint64_t window_id, std::string_view layout) noexcept {
  const auto found = std::ranges::find(session_.windows, window_id, &Window::id);
  if (found == session_.windows.end()) {
    log(Level::info, log_scope, "layout change for unknown window id={}", window_id);
    return {};
  }
  // A fresh arena, so that a layout that does not parse leaves the old one whole.
  const Window changed = TRY(windowWithLayout(*alloc_, window_id, found->width, found->height, layout));
  alloc_->destroy(found->layout_arena);
  found->layout_arena = changed.layout_arena;
  found->layout = changed.layout;
  TRY(appendAction(Action{Action::Windows{session_.windows.items()}}));
  return syncLayouts(session_.windows.items());
}

Result<void> Viewer::placePanes(const Layout& cell, GrowableArray<Placed>& placed, std::uint64_t& grid_bytes) noexcept {
  if (const auto* leaf = std::get_if<Layout::Pane>(&cell.content)) {
    if (std::ranges::find(placed, leaf->id, &Placed::id) != placed.end()) return {};
    // The layout parser keeps a pane's size within a terminal's.
    const auto cols = std::uint16_t(cell.width);
    const auto rows = std::uint16_t(cell.height);
    TRY(admitPane(leaf->id, cols, rows, placed.size(), grid_bytes));
    return placed.append(*alloc_, Placed{leaf->id, cols, rows, findPane(leaf->id), false});
  }
  std::span<const Layout> children;
  if (const auto* row = std::get_if<Layout::Horizontal>(&cell.content)) children = row->children;
  if (const auto* column = std::get_if<Layout::Vertical>(&cell.content)) children = column->children;
  for (const Layout& child : children) TRY(placePanes(child, placed, grid_bytes));
  return {};
}

Result<void> Viewer::createPanes(std::span<Placed> placed) noexcept {
  for (Placed& p : placed) {
    if (p.pane != nullptr) continue;
    p.pane = TRY(Pane::create(*alloc_, p.id, p.cols, p.rows, image_budget_));
    p.created = true;
  }
  return {};
}

Result<void> Viewer::queuePaneCaptures(std::span<const Placed> placed) noexcept {
  CommandQueue& queue = session_.queue;
  if (std::ranges::none_of(placed, &Placed::created)) return {};
  // tmux captures a pane's current screen without "-a" and the screen it
  // saved with it; which of ours each fills depends on the screen the pane
  // shows, which the first list-panes tells.
  TRY(queue.ensureRoom(1));
  queue.push(Command::listPanes());
  for (const Placed& p : placed) {
    if (!p.created) continue;
    TRY(queue.ensureRoom(4));
    queue.push(Command::paneHistory(p.pane->id, false));
    queue.push(Command::paneVisible(p.pane->id, false));
    queue.push(Command::paneHistory(p.pane->id, true));
    queue.push(Command::paneVisible(p.pane->id, true));
  }
  TRY(queue.ensureRoom(1));
  queue.push(Command::listPanes());
  return {};
}

Result<void> Viewer::syncLayouts(std::span<const Window> windows) noexcept {
  GrowableArray<Placed> placed;
  const bool own = windows.data() == session_.windows.items().data();
  const Result<void> ready = [&]() -> Result<void> {
    // Every pane is placed, and the bounds checked, before any is made.
    std::uint64_t grid_bytes = 0;
    for (const Window& window : windows) TRY(placePanes(window.layout, placed, grid_bytes));
    TRY(createPanes(placed.items()));
    TRY(queuePaneCaptures(placed.items()));
    if (!own) TRY(session_.windows.reserve(*alloc_, windows.size()));
    return session_.panes.reserve(*alloc_, placed.size());
  }();
  if (!ready) {
    for (const Placed& p : placed) {
      if (p.created) Pane::destroy(*alloc_, p.pane);
    }
    placed.release(*alloc_);
    return ready;
  }

  if (!own) {
    for (const Window& window : session_.windows) alloc_->destroy(window.layout_arena);
    session_.windows.clear();
    for (const Window& window : windows) (void)session_.windows.append(*alloc_, window);  // room was made
  }
  for (Pane* pane : session_.panes) {
    if (std::ranges::find(placed, pane, &Placed::pane) == placed.end()) Pane::destroy(*alloc_, pane);
  }
  session_.panes.clear();
  Result<void> resized;
  for (const Placed& p : placed) {
    (void)session_.panes.append(*alloc_, p.pane);  // room was made
    // tmux resized the pane: so does its mirror.
    Terminal& terminal = p.pane->terminal;
    if (resized && (terminal.cols != p.cols || terminal.rows != p.rows)) resized = terminal.resize(p.cols, p.rows);
  }
  placed.release(*alloc_);
  return resized;
}

}  // namespace nimbrel::terminal::tmux::viewer
