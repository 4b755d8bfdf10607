// Left presses counted as single, double and triple clicks, by the surface's
// monotonic clock and the distance between them, and what each selects: a
// single click clears the selection, a double one takes the link or word
// under the pointer, a triple one its line or, with super, the output of the
// command around it. A shift-click well after the last click drags the
// selection to the pointer instead.

#include <cmath>
#include <mutex>

#include "platform/log/Log.h"
#include "surface/ClickedLine.h"
#include "surface/CommandOutput.h"
#include "surface/CoreSurface.h"

namespace nimbrel::surface {

namespace {

using terminal::Pin;
using terminal::Selection;

// Whether `now` is within `interval` nanoseconds of `last`; a reading
// before `last` counts as no time passed.
bool repeatsWithin(platform::MonotonicTime last, platform::MonotonicTime now, std::uint64_t interval) noexcept {
  const std::uint64_t from = last.total();
  const std::uint64_t to = now.total();
  return to < from || to - from <= interval;
}

}  // namespace

Result<bool> CoreSurface::extendByShiftClick() noexcept {
  {
    const std::lock_guard lock(renderer_state_mutex);
    if (!terminal.screen().selection()) return false;
  }
  const Result<platform::MonotonicTime> time = now();
  if (!time) {
    log(Level::warning, "surface", "failed to get time, not extending selection err={}", time.error());
    return false;
  }
  // A shift-click soon after a click is one more click of the same run.
  if (repeatsWithin(mouse.click_time, *time, config.click_repeat_interval)) return false;
  TRY(handlePointerMove(mouse.position, std::nullopt));
  return true;
}

Result<void> CoreSurface::leftClick() noexcept {
  terminal::Screen& screen = terminal.screen();
  const std::optional<Pin> pin = pointerPin();
  if (!pin) return {};
  const terminal::Coordinate::Surface at = mouse.position;
  if (mouse.left_click_count != 0 &&
      std::hypot(at.x - mouse.click_x, at.y - mouse.click_y) > double(size.cell_width)) {
    mouse.left_click_count = 0;
  }
  TRY(mouse.setClickPin(*pin));
  mouse.left_click_screen = terminal.screens.active_key;
  mouse.click_x = at.x;
  mouse.click_y = at.y;

  if (const Result<platform::MonotonicTime> time = now(); !time) {
    mouse.left_click_count = 1;
    log(Level::error, "surface", "error reading time, mouse multi-click won't work err={}", time.error());
  } else {
    const bool repeated =
        mouse.left_click_count != 0 && repeatsWithin(mouse.click_time, *time, config.click_repeat_interval);
    // A fourth click starts a new run.
    mouse.left_click_count = repeated ? std::uint8_t(mouse.left_click_count % 3 + 1) : 1;
    mouse.click_time = *time;
  }

  std::optional<Selection> selection;
  switch (mouse.left_click_count) {
    case 1:
      if (!screen.selection()) return {};
      TRY(screen.select(std::nullopt));
      return notifyRenderer();
    case 2: {
      const Result<std::optional<LinkMatch>> link = linkAtPin(*pin, mouse.mods, false);
      if (link && *link) {
        selection = (*link)->selection;
      } else {
        selection = screen.wordAt(*pin, config.selection_word_chars);
      }
      break;
    }
    default:
      selection = mouse.mods.has(input::Mods::super) ? commandOutputAround(screen, *pin) : clickedLine(screen, *pin);
      break;
  }
  if (!selection) return {};
  TRY(screen.select(selection));
  return notifyRenderer();
}

}  // namespace nimbrel::surface
