#include "renderer/Message.h"

namespace nimbrel::renderer {

void dispose(const Message& message) noexcept {
  switch (message.tag()) {
    case Message::Tag::crash:
      return;
    case Message::Tag::font_grid:
      font::SharedGridSet::Ref::adopt(message.font_grid.old_grid).release();
      return;
    case Message::Tag::change_config:
      message.change_config.allocator->destroy(message.change_config.thread);
      message.change_config.allocator->destroy(message.change_config.renderer);
      return;
  }
}

}  // namespace nimbrel::renderer
