#include "termio/IoMessage.h"

#include <cstring>

namespace nimbrel::termio {

Result<IoMessage> IoMessage::writeReq(Allocator& allocator, std::span<const std::uint8_t> bytes) noexcept {
  if (bytes.size() <= max_small_write) {
    IoMessage message{.write_small = {.data = {}, .len = std::uint8_t(bytes.size())}};
    if (!bytes.empty()) std::memcpy(message.write_small.data.data(), bytes.data(), bytes.size());
    return message;
  }
  const std::span<std::uint8_t> copy = TRY(allocator.allocArray<std::uint8_t>(bytes.size()));
  std::memcpy(copy.data(), bytes.data(), bytes.size());
  return IoMessage{.write_alloc = {.allocator = &allocator, .data = copy.data(), .len = copy.size()}};
}

bool IoMessage::isWrite() const noexcept {
  switch (tag()) {
    case Tag::write_small:
    case Tag::write_stable:
    case Tag::write_alloc:
      return true;
    case Tag::report_color_scheme:
    case Tag::set_config:
    case Tag::resize:
    case Tag::report_size:
    case Tag::selection_scroll:
    case Tag::sync_output_started:
    case Tag::set_linefeed_mode:
    case Tag::report_focus:
      return false;
  }
  return false;
}

void dispose(const IoMessage& message) noexcept {
  switch (message.tag()) {
    case IoMessage::Tag::write_alloc:
      message.write_alloc.allocator->freeArray(std::span(message.write_alloc.data, message.write_alloc.len));
      return;
    case IoMessage::Tag::set_config:
      message.set_config.config.destroy(message.set_config.config.config);
      return;
    case IoMessage::Tag::report_color_scheme:
    case IoMessage::Tag::resize:
    case IoMessage::Tag::report_size:
    case IoMessage::Tag::selection_scroll:
    case IoMessage::Tag::sync_output_started:
    case IoMessage::Tag::set_linefeed_mode:
    case IoMessage::Tag::report_focus:
    case IoMessage::Tag::write_small:
    case IoMessage::Tag::write_stable:
      return;
  }
}

}  // namespace nimbrel::termio
