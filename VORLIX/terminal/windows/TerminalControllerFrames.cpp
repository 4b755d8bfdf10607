/*
 * Chooses the size and place of a terminal window when it opens and restores its default size
 * later. defaultSize() yields either a screen's visible frame or a marker for the content's own
 * size, and the methods that compare or apply it branch on which one it holds. The marker depends
 * on a pane having its initial size, which giveInitialSize() can supply.
 */
#include <algorithm>
#include <cstdint>

#include "base/LastWindowPosition.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

std::optional<Screen> screenOf(const PlatformWindow* window) {
  std::optional<Screen> screen = window != nullptr ? window->screen() : std::nullopt;
  return screen ? screen : WindowSystem::shared().mainScreen();
}

}  // namespace

Rect TerminalController::positionedFrame(const Screen& screen, const Rect& frame) const {
  const std::optional<std::int16_t> x = derivedConfig().windowPositionX;
  const std::optional<std::int16_t> y = derivedConfig().windowPositionY;
  // Both coordinates must be configured; one alone changes nothing.
  if (!x || !y) return frame;
  const Rect& visible = screen.visibleFrame;
  Rect placed = frame;
  placed.origin.x = std::min(std::max(visible.minX() + *x, visible.minX()), visible.maxX() - frame.size.width);
  // The configured y counts down from the top while origins sit at the bottom. With a visible area
  // of 1000 by 800 at zero, a 400 by 300 frame and position 700, 50, y is 800 - 50 - 300 = 450 and
  // x is held to 600.
  placed.origin.y =
      std::min(std::max(visible.maxY() - *y - frame.size.height, visible.minY()), visible.maxY() - frame.size.height);
  return placed;
}

std::optional<TerminalController::DefaultSize> TerminalController::defaultSize() const {
  // Maximizing wins over the pane's size, unless no screen can be found.
  if (derivedConfig().maximize) {
    if (const std::optional<Screen> screen = screenOf(window())) return screen->visibleFrame;
  }
  const std::shared_ptr<SurfaceViewModel> focused = focusedSurface();
  if (focused && focused->initialSize) return ContentIntrinsicSize{};
  return std::nullopt;
}

std::optional<GridCells> TerminalController::initialGridCells() const {
  const DerivedConfig& config = derivedConfig();
  // The core's own bounds of a configured size.
  if (config.windowWidth != 0 && config.windowHeight != 0) {
    // The clamp comes before the cast, so large values cannot wrap: 5 by 2 becomes 10 by 4.
    return GridCells{static_cast<std::uint16_t>(std::clamp<std::uint32_t>(config.windowWidth, 10, UINT16_MAX)),
                     static_cast<std::uint16_t>(std::clamp<std::uint32_t>(config.windowHeight, 4, UINT16_MAX))};
  }
  // A remembered size or another open controller rules out the standard grid.
  if (LastWindowPosition::shared().storesSize(positionDefaults())) return std::nullopt;
  const std::vector<TerminalController*> others = all();
  if (std::ranges::any_of(others, [this](const TerminalController* other) { return other != this; })) {
    return std::nullopt;
  }
  return standardGridCells;
}

void TerminalController::giveInitialSize(SurfaceViewModel& pane) const {
  if (pane.initialSize) return;
  const std::optional<GridCells> cells = initialGridCells();
  const std::optional<SurfaceSize> reported = pane.coreSize();
  // Without a reported size the pane stays unset, so a later call can still fill it in.
  if (cells && reported) pane.initialSize = gridContentSize(*reported, pane.contentScale, *cells);
}

std::optional<Size> TerminalController::intrinsicContentSize() const {
  if (window() == nullptr) return std::nullopt;
  std::optional<Size> size = window()->intrinsicContentSize();
  // Sidebars sit beside the panes: 800 of content with sidebars of 200 and 0 needs 1000.
  if (size && sidebar_layout_) size->width += sidebar_layout_->sidebarWidth() + sidebar_layout_->rightSidebarWidth();
  return size;
}

bool TerminalController::differsFromDefaultSize(const DefaultSize& size) const {
  if (window() == nullptr) return false;
  if (const Rect* const frame = std::get_if<Rect>(&size)) return window()->frame() != *frame;
  const std::optional<Size> natural = intrinsicContentSize();
  return natural && window()->contentSize() != *natural;
}

void TerminalController::returnToDefaultSize() { applyDefaultSize(defaultSize()); }

void TerminalController::applyDefaultSize(const std::optional<DefaultSize>& size) {
  TerminalWindowView* const view = window();
  if (view == nullptr || !size) return;
  if (const Rect* const frame = std::get_if<Rect>(&*size)) {
    view->setFrame(*frame, true);
    return;
  }
  const std::optional<Size> natural = intrinsicContentSize();
  if (!natural) return;
  view->setContentSize(*natural);
  // Runs after the resize, since the new size may reach past the screen.
  view->constrainToScreen();
}

void TerminalController::showWindow(const Defaults& defaults) {
  TerminalWindowView* const view = loadWindow();
  if (view == nullptr) return;
  const bool positioned = view->applyWindowPosition(derivedConfig().windowPositionX, derivedConfig().windowPositionY);
  const std::optional<Screen> screen = view->screen();
  // Restores only what is still open: the position if none was configured, the size if there is no
  // default.
  const std::optional<Rect> restored = LastWindowPosition::shared().restoredFrame(
      defaults, view->frame(), screen ? std::optional(screen->visibleFrame) : std::nullopt,
      {.position = !positioned, .size = !defaultSize()});
  if (restored) {
    view->setFrame(*restored, true);
  } else if (!positioned) {
    view->center();
  }
  // Shown last, so the window appears already in place.
  view->makeKeyAndOrderFront();
}

}  // namespace vorlix
