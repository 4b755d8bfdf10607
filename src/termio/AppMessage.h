#pragma once

// One slot of the app mailbox: work for the main thread, mostly a surface
// message for one surface.

#include <cstdint>
#include <type_traits>

#include "termio/SurfaceMessage.h"

namespace nimbrel::surface {
class CoreSurface;  // above this module: messages only carry its address
}

namespace nimbrel::termio {

using surface::CoreSurface;

// A surface as a message names it. The serial tells a surface that was freed
// after the message was queued from a new one at the same address.
struct SurfaceRef {
  CoreSurface* surface;
  std::uint64_t serial;
};

struct AppMessage {
  enum class Kind : std::uint8_t { open_config, new_window, close, quit, surface_message, redraw_surface };

  struct ForSurface {
    SurfaceRef target;
    SurfaceMessage message;
  };

  union Payload {
    SurfaceRef none;            // open_config, quit
    SurfaceRef new_window;      // the parent surface; null for none
    SurfaceRef close;
    ForSurface surface_message;
    SurfaceRef redraw_surface;
  };

  Payload payload;
  Kind kind;
};

static_assert(std::is_trivially_copyable_v<AppMessage>);
static_assert(sizeof(AppMessage) == 352);

// Frees what a surface message in it owns.
void dispose(const AppMessage& message) noexcept;

}  // namespace nimbrel::termio
