/*
 * Releases a message by its kind: a surface message goes to the dispose of its own type, and the
 * other kinds carry just a SurfaceRef, which owns nothing.
 */
#include "termio/AppMessage.h"

namespace nimbrel::termio {

void dispose(const AppMessage& message) noexcept {
  switch (message.kind) {
    case AppMessage::Kind::surface_message:
      dispose(message.payload.surface_message.message);
      return;
    case AppMessage::Kind::open_config:
    case AppMessage::Kind::new_window:
    case AppMessage::Kind::close:
    case AppMessage::Kind::quit:
    case AppMessage::Kind::redraw_surface:
      return;
  }
}

}  // namespace nimbrel::termio
