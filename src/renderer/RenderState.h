#pragma once

// What the surface shares with its renderer for each frame: the lock that
// guards the terminal, the terminal, the inspector's overlay wishes, the
// input method's pre-edit and the mouse. Everything but the lock and the
// terminal reference is read only with the lock held.

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/LockWaiters.h"
#include "renderer/OverlayFeature.h"
#include "renderer/PreeditCells.h"
#include "terminal/Terminal.h"

namespace nimbrel::renderer {

struct MouseState {
  struct Cell {
    std::uint16_t x = 0;
    std::uint32_t y = 0;  // viewport row
  };
  // The viewport cell under the pointer, when it is over the grid.
  std::optional<Cell> point;
  // Shift 1, control 2, alt 4, super 8.
  std::uint16_t mods = 0;
};

struct InspectorHook {
  std::vector<OverlayFeature> overlay_features;
};

struct State {
  std::mutex& mutex;
  terminal::Terminal& terminal;
  // None while no inspector is open.
  const InspectorHook* inspector = nullptr;
  std::optional<std::vector<PreeditCodepoint>> preedit;
  MouseState mouse;
  // Where the renderer counts itself while it waits for `mutex`, so that
  // the io-reader lets it in within a slice of output; none: it just waits.
  platform::LockWaiters* lock_waiters = nullptr;
};

}  // namespace nimbrel::renderer
