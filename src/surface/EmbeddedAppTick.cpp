// The main thread's side of the app mailbox.

#include <nimbrel/nimbrel.h>

#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "surface/RuntimeSenders.h"

namespace nimbrel::surface {

namespace {

using Kind = termio::AppMessage::Kind;

SurfaceEntry entryOf(termio::SurfaceRef ref) noexcept { return {.surface = ref.surface, .serial = ref.serial}; }

}  // namespace

// Only the messages there when the tick begins: a pane that keeps sending
// (a burst of reports) would otherwise hold the main thread until it stops.
// Each later push woke the application for a tick of its own.
void EmbeddedApp::tick() noexcept {
  for (std::uint64_t left = core.mailbox.backlog(); left > 0; --left) {
    const std::optional<termio::AppMessage> next = core.mailbox.pop();
    if (!next) return;
    const termio::AppMessage::Payload& payload = next->payload;
    switch (next->kind) {
      case Kind::open_config:
        raise<RuntimeActionTag::open_config>(*this);
        break;
      case Kind::new_window:
        raiseNewWindow(*this, payload.new_window.surface != nullptr
                                  ? std::optional(entryOf(payload.new_window))
                                  : std::nullopt);
        break;
      case Kind::close:
        if (core.holds(entryOf(payload.close))) payload.close.surface->close();
        break;
      case Kind::quit:
        log(Level::info, "app", "quit message received, short circuiting mailbox drain");
        raise<RuntimeActionTag::quit>(*this);
        return;
      case Kind::surface_message: {
        const termio::AppMessage::ForSurface& delivery = payload.surface_message;
        // A surface freed after the message was queued may share its
        // address with a new one: only the serial tells them apart.
        if (!core.holds(entryOf(delivery.target))) {
          termio::dispose(*next);
          break;
        }
        if (const Result<void> handled = delivery.target.surface->handleMessage(delivery.message); !handled) {
          error_log::appTickFailed(handled.error());
          // The rest would otherwise wait for unrelated traffic.
          if (options.wakeup_cb != nullptr) options.wakeup_cb(options.userdata);
          return;
        }
        break;
      }
      case Kind::redraw_surface:
        if (core.holds(entryOf(payload.redraw_surface))) {
          raise<RuntimeActionTag::redraw_surface>(*payload.redraw_surface.surface);
        }
        break;
    }
  }
}

}  // namespace nimbrel::surface
