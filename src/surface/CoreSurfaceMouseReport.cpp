// Whether an event is reported to the child, and sending its report.

#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "termio/QueueIo.h"

namespace nimbrel::surface {

namespace {

using terminal::MouseEvents;
using terminal::MouseFormat;

// A report travels inside its message, so queueing it cannot fail.
static_assert(MouseReport::capacity <= termio::IoMessage::max_small_write);

// drop ends the decision at once. inside_only leaves it to the position, though a held button can
// still let the event through in the button and any modes; anywhere skips that test.
enum class Gate : std::uint8_t { drop, inside_only, anywhere };

// Which events the program asked for, and where: a release is reported
// wherever it happens, the rest inside the surface.
Gate eventGate(MouseEvents events, std::optional<input::MouseButton> button, MouseReportAction action) noexcept {
  using enum MouseReportAction;
  switch (events) {
    case MouseEvents::none:
      return Gate::drop;
    case MouseEvents::x10: {
      // An empty button equals none of these names, so an event without one is dropped, as are
      // wheel steps and extra buttons.
      const bool plain_button = button == input::MouseButton::left || button == input::MouseButton::middle ||
                                button == input::MouseButton::right;
      return action == press && plain_button ? Gate::inside_only : Gate::drop;
    }
    case MouseEvents::normal:
      if (action == motion) return Gate::drop;
      return action == release ? Gate::anywhere : Gate::inside_only;
    case MouseEvents::button:
      // Motion with no button is where the modes part: normal and button drop it, any reports it.
      if (action == motion && !button) return Gate::drop;
      return action == release ? Gate::anywhere : Gate::inside_only;
    case MouseEvents::any:
      return action == release ? Gate::anywhere : Gate::inside_only;
  }
  return Gate::drop;
}

// The whole surface, its padding included.
bool insideSurface(terminal::Coordinate::Surface position, const termio::SurfaceSize& size) noexcept {
  return position.x >= 0 && position.x <= size.screen_width && position.y >= 0 && position.y <= size.screen_height;
}

}  // namespace

// An empty result means there is nothing to send. This is more than a query: it updates
// last_reported_cell, so outside sgr_pixels asking twice about the same motion gives nothing the
// second time.
std::optional<MouseReport> CoreSurface::mouseReport(std::optional<input::MouseButton> button,
                                                    MouseReportAction action, input::Mods mods,
                                                    terminal::Coordinate::Surface position) noexcept {
  const MouseEvents events = terminal.flags.mouse_event;
  const MouseFormat format = terminal.flags.mouse_format;

  const Gate gate = eventGate(events, button, action);
  if (gate == Gate::drop) return std::nullopt;
  // Drags that leave the surface go on reporting in the modes that report them.
  const bool drag_outside = (events == MouseEvents::button || events == MouseEvents::any) && mouse.anyButtonPressed();
  if (gate == Gate::inside_only && !insideSurface(position, size) && !drag_outside) return std::nullopt;

  const auto cell = std::get<terminal::Coordinate::Grid>(
      terminal::Coordinate{position}.convert(terminal::Coordinate::Tag::grid, size).value);
  const renderer::MouseState::Cell reported{cell.x, cell.y};
  // sgr_pixels reports every move, in the same cell too.
  if (action == MouseReportAction::motion && format != MouseFormat::sgr_pixels && mouse.last_reported_cell &&
      mouse.last_reported_cell->x == reported.x && mouse.last_reported_cell->y == reported.y) {
    return std::nullopt;
  }
  // Presses and releases record their cell too, so motion that follows within it is dropped.
  // Storing it before encoding means that a cell out of the format's reach is logged once, not
  // again for each further motion there.
  mouse.last_reported_cell = reported;

  const std::optional<std::uint8_t> code = mouseReportCode(button, action, mods, events, format);
  if (!code) return std::nullopt;
  // Pixels are counted from inside the padding: x = 103 with a left padding of 3 passes 100 on.
  const Result<MouseReport> report =
      encodeMouseReport(format, *code, action == MouseReportAction::release,
                        {.cell = cell,
                         .pixel_x = reportedPixel(position.x - size.padding_left),
                         .pixel_y = reportedPixel(position.y - size.padding_top)});
  if (!report) {
    log(Level::warning, "surface", "failed to encode mouse event err={}", report.error());
    return std::nullopt;
  }
  // Empty is no error, only a cell that x10 cannot express: zero-based 222 is the last to fit, as
  // 222 + 1 + 32 = 255 fills the byte.
  if (report->empty()) {
    log(Level::info, "mouse_encode", "X10 mouse format can only encode X/Y up to 223");
    return std::nullopt;
  }
  return *report;
}

// Call with renderer_state_mutex held, as reportButton does; the locked state passed to queueIo
// relies on it.
void CoreSurface::sendMouseReport(std::optional<input::MouseButton> button, MouseReportAction action,
                                  input::Mods mods, terminal::Coordinate::Surface position) noexcept {
  const std::optional<MouseReport> report = mouseReport(button, action, mods, position);
  if (!report) return;
  // The static_assert above is what lets write be dereferenced unchecked; a report too large for
  // the message would need an error path here.
  const Result<termio::IoMessage> write = termio::IoMessage::writeReq(allocator, report->bytes());
  termio::queueIo({.readonly = readonly, .renderer_state = renderer_state_mutex, .mailbox = io_mailbox}, *write,
                  termio::MutexState::locked);
}

}  // namespace nimbrel::surface
