/*
 * Frees what a surface message owns. The tag is the one record of which union member is live, so
 * the switch on it picks the payload to hand on, and the two write-request payloads go to their
 * own dispose.
 */
#include "termio/SurfaceMessage.h"

namespace nimbrel::termio {

void dispose(const SurfaceMessage& message) noexcept {
  using Tag = SurfaceMessage::Tag;
  // There is no default label, so a compiler that checks enum switches can point at a tag added
  // without a decision here.
  switch (message.tag) {
    case Tag::clipboard_write:
      dispose(message.payload.clipboard_write.data);
      return;
    case Tag::pwd_change:
      dispose(message.payload.pwd_change);
      return;
    case Tag::set_title:
    case Tag::report_title:
    case Tag::set_mouse_shape:
    case Tag::clipboard_read:
    case Tag::change_config:
    case Tag::close:
    case Tag::child_exited:
    case Tag::desktop_notification:
    case Tag::renderer_health:
    case Tag::present_surface:
    case Tag::password_input:
    case Tag::color_change:
    case Tag::selection_scroll_tick:
    case Tag::ring_bell:
    case Tag::progress_report:
    case Tag::start_command:
    case Tag::stop_command:
    case Tag::scrollbar:
    case Tag::search_total:
    case Tag::search_selected:
      return;
  }
}

}  // namespace nimbrel::termio
