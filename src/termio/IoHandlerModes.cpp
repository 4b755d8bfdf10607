// Mode changes on the io stream: the terminal's own effects, shared with the
// terminal-only stream, and what reaches the surface and the io thread.

#include <algorithm>

#include "platform/log/ErrorMessages.h"
#include "terminal/ModeEffects.h"
#include "termio/IoHandler.h"

namespace nimbrel::termio {
namespace {

using terminal::Mode;

bool isMouseEventMode(Mode mode) {
  return mode == Mode::mouse_event_x10 || mode == Mode::mouse_event_normal || mode == Mode::mouse_event_button ||
         mode == Mode::mouse_event_any;
}

// Whole cells in `length` pixels less both paddings, at least one; computed
// in single precision, as the renderer sizes its grid.
std::uint16_t cellsIn(std::uint32_t length, std::uint32_t padding_a, std::uint32_t padding_b, std::uint32_t cell) {
  const std::uint64_t padding = std::uint64_t(padding_a) + padding_b;
  const std::uint32_t available = padding >= length ? 0 : std::uint32_t(length - padding);
  const float cells = cell == 0 ? 0.0f : float(available) / float(cell);
  return std::uint16_t(std::clamp(cells, 1.0f, 65535.0f));
}

}  // namespace

void IoHandler::setMode(Mode mode) noexcept { report("set_mode", applyMode(mode, true)); }

void IoHandler::resetMode(Mode mode) noexcept { report("reset_mode", applyMode(mode, false)); }

void IoHandler::restoreMode(Mode mode) noexcept {
  report("restore_mode", applyMode(mode, terminal.modes.restore(mode)));
}

Result<void> IoHandler::applyMode(Mode mode, bool on) noexcept {
  if (mode == Mode::cursor_blinking) {
    if (!default_cursor_blink) terminal.modes.set(mode, on);
    return {};
  }
  terminal.modes.set(mode, on);
  TRY(terminal::applyModeEffect(terminal, mode, on));
  if (isMouseEventMode(mode)) {
    showMouseShape(on ? terminal::MouseShape::default_ : terminal::MouseShape::text);
    return {};
  }
  if (mode == Mode::enable_mode_3) {
    resizeToSurface();
  } else if (mode == Mode::linefeed) {
    sendIo(IoMessage{.linefeed_mode = {.on = on}});
  } else if (!on) {
    // The io side hears of the next three only when they are turned on.
  } else if (mode == Mode::focus_event) {
    sendIo(IoMessage{.focused = {.focused = terminal.flags.focused}});
  } else if (mode == Mode::synchronized_output) {
    sendIo(IoMessage{.start_synchronized_output = {}});
  } else if (mode == Mode::in_band_size_reports) {
    sendIo(IoMessage{.size_report = {.kind = termio::SizeReport::mode_2048}});
  }
  return {};
}

void IoHandler::showMouseShape(terminal::MouseShape shape) noexcept {
  if (terminal.mouse_shape == shape) return;
  terminal.mouse_shape = shape;
  sendSurface({.payload = {.set_mouse_shape = shape}, .tag = SurfaceMessage::Tag::set_mouse_shape});
}

void IoHandler::resizeToSurface() noexcept {
  if (surface_size == nullptr) return;
  const SurfaceSize& size = *surface_size;
  const std::uint16_t columns = cellsIn(size.screen_width, size.padding_right, size.padding_left, size.cell_width);
  const std::uint16_t rows = cellsIn(size.screen_height, size.padding_top, size.padding_bottom, size.cell_height);
  if (const Result<void> resized = terminal.resize(columns, rows); !resized) {
    error_log::terminalResizeFailed(resized.error());
  }
}

}  // namespace nimbrel::termio
