// Scrolling from the application: the wheel and the trackpad move the
// viewport, are reported to a program that takes the mouse, or become arrow
// keys for a program on the alternate screen that asked for them. The
// arrows or reports of one scroll go in one write: a large multiplier makes
// thousands of them from one notch.

#include <array>
#include <mutex>
#include <optional>

#include "crash/ThreadContext.h"
#include "surface/CoreSurface.h"
#include "surface/RepeatedWrite.h"
#include "surface/RuntimeSenders.h"
#include "termio/QueueIo.h"

namespace nimbrel::surface {
namespace {

using input::MouseButton;

// The arrow a wheel step sends, in the form the cursor-keys mode asks for.
std::string_view wheelArrow(bool up, bool cursor_keys) noexcept {
  if (cursor_keys) return up ? "\x1bOA" : "\x1bOB";
  return up ? "\x1b[A" : "\x1b[B";
}

std::uint64_t stepCount(std::int64_t steps) noexcept {
  return steps < 0 ? std::uint64_t(-steps) : std::uint64_t(steps);
}

// Whether wheel rows become arrow keys: the program on the alternate screen
// asked for that and takes no mouse events.
bool scrollsByArrows(const terminal::Terminal& terminal) noexcept {
  return terminal.screens.active_key == terminal::ScreenKey::alternate &&
         terminal.flags.mouse_event == terminal::MouseEvents::none &&
         terminal.modes.get(terminal::Mode::mouse_alternate_scroll);
}

// Queues the runs as one write, with the lock held; nothing while read-only
// or without runs. OutOfMemory.
Result<void> queueRuns(CoreSurface& surface, std::span<const RepeatedBytes> runs) noexcept {
  if (surface.readonly || runs.empty()) return {};
  const termio::IoMessage write = TRY(repeatedWrite(surface.allocator, runs));
  termio::queueIo(
      {.readonly = surface.readonly, .renderer_state = surface.renderer_state_mutex, .mailbox = surface.io_mailbox},
      write, termio::MutexState::locked);
  return {};
}

// The wheel reports of `steps`: the rows' as buttons four (up) or five, then
// the columns' as six or seven. Each direction is reported once and its
// bytes repeated: the reports of one call are alike.
Result<void> reportWheel(CoreSurface& surface, const ScrollSteps& steps) noexcept {
  const auto report = [&](std::int64_t count, MouseButton positive, MouseButton negative) {
    if (count == 0) return std::optional<MouseReport>();
    return surface.mouseReport(count > 0 ? positive : negative, MouseReportAction::press, surface.mouse.mods,
                               surface.mouse.position);
  };
  const std::optional<MouseReport> vertical = report(steps.rows, MouseButton::four, MouseButton::five);
  const std::optional<MouseReport> horizontal = report(steps.columns, MouseButton::six, MouseButton::seven);
  std::array<RepeatedBytes, 2> runs;
  std::size_t count = 0;
  if (vertical) runs[count++] = {.bytes = vertical->bytes(), .count = stepCount(steps.rows)};
  if (horizontal) runs[count++] = {.bytes = horizontal->bytes(), .count = stepCount(steps.columns)};
  return queueRuns(surface, std::span(runs.data(), count));
}

}  // namespace

Result<void> CoreSurface::scrollCallback(const ScrollDelta& delta) noexcept {
  const crash::ThreadContextScope crash_context(crash::ThreadType::main, &crash_size);
  if (mouse.hidden) {
    mouse.hidden = false;
    raise<RuntimeActionTag::mouse_visibility>(*this, NIMBREL_MOUSE_VISIBLE);
  }

  const ScrollSteps steps =
      scrollSteps(delta, {.x = mouse.scroll_remainder_x, .y = mouse.scroll_remainder_y},
                  config.mouse_scroll_multiplier, size.cell_width, size.cell_height);
  mouse.scroll_remainder_x = steps.remainder.x;
  mouse.scroll_remainder_y = steps.remainder.y;

  std::unique_lock lock(renderer_state_mutex);
  const bool reporting = mouse_reporting && terminal.flags.mouse_event != terminal::MouseEvents::none;
  if (reporting) TRY(setSelection(std::nullopt));

  if (scrollsByArrows(terminal)) {
    if (steps.rows == 0) return {};
    TRY(setSelection(std::nullopt));
    const RepeatedBytes arrows = RepeatedBytes::ofText(
        wheelArrow(steps.rows > 0, terminal.modes.get(terminal::Mode::cursor_keys)), stepCount(steps.rows));
    return queueRuns(*this, std::span(&arrows, 1));
  }
  if (reporting) return reportWheel(*this, steps);

  // Rows up show older lines: the viewport moves towards the top.
  if (steps.rows != 0) terminal.screen().scroll(terminal::scroll::DeltaRow{.rows = -steps.rows});
  lock.unlock();
  return notifyRenderer();
}

}  // namespace nimbrel::surface
