/*
 * Gives back what a mailbox message owns, picked by its tag. Message is a trivially copyable union
 * without a destructor, so nothing is freed when one goes out of scope, and of several copies just
 * one may come here.
 */
#include "renderer/Message.h"

namespace nimbrel::renderer {

void dispose(const Message& message) noexcept {
  switch (message.tag()) {
    case Message::Tag::font_grid:
      // Turning the raw parts back into a Ref lets the sender's share be released through it.
      font::SharedGridSet::Ref::adopt(message.font_grid.old_grid).release();
      return;
    case Message::Tag::change_config:
      message.change_config.allocator->destroy(message.change_config.thread);
      message.change_config.allocator->destroy(message.change_config.renderer);
      return;
    case Message::Tag::search_viewport_matches:
      message.search_viewport_matches.allocator->destroy(message.search_viewport_matches.matches);
      return;
    case Message::Tag::search_selected_match:
      if (message.search_selected_match.match != nullptr)
        message.search_selected_match.allocator->destroy(message.search_selected_match.match);
      return;
    case Message::Tag::crash:
    case Message::Tag::focus:
    case Message::Tag::visible:
    case Message::Tag::reset_cursor_blink:
    case Message::Tag::resize:
    case Message::Tag::inspector:
    case Message::Tag::macos_display_id:
      return;
  }
}

}  // namespace nimbrel::renderer
