/*
 * Builds write messages, tells writes from other messages, and frees what a message owns. A write
 * carries its bytes inline or points to an allocated copy, and the tag set at construction later
 * decides whether there is anything to free. Messages are plain copyable values without a
 * destructor, so whoever holds one last must dispose of it exactly once.
 */
#include "termio/IoMessage.h"

#include <cstring>

#include "termio/DerivedConfig.h"

namespace nimbrel::termio {

Result<IoMessage> IoMessage::writeReq(Allocator& allocator, std::span<const std::uint8_t> bytes) noexcept {
  // 38 bytes still go inline; 39 take the allocated path.
  if (bytes.size() <= max_small_write) {
    IoMessage message{.write_small = {.data = {}, .len = std::uint8_t(bytes.size())}};
    // An empty span may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty()) std::memcpy(message.write_small.data.data(), bytes.data(), bytes.size());
    return message;
  }
  // A failed allocation returns from here, before any message exists that would need disposing of.
  const std::span<std::uint8_t> copy = TRY(allocator.allocArray<std::uint8_t>(bytes.size()));
  std::memcpy(copy.data(), bytes.data(), bytes.size());
  return IoMessage{.write_alloc = {.allocator = &allocator, .data = copy.data(), .len = copy.size()}};
}

bool IoMessage::isWrite() const noexcept {
  // Without a default label the compiler can warn when a new tag is not sorted into one of the two
  // groups.
  switch (tag()) {
    case Tag::write_small:
    case Tag::write_stable:
    case Tag::write_alloc:
      return true;
    case Tag::color_scheme_report:
    case Tag::crash:
    case Tag::change_config:
    case Tag::inspector:
    case Tag::set_output_tap:
    case Tag::resize:
    case Tag::size_report:
    case Tag::clear_screen:
    case Tag::scroll_viewport:
    case Tag::selection_scroll:
    case Tag::jump_to_prompt:
    case Tag::start_synchronized_output:
    case Tag::linefeed_mode:
    case Tag::focused:
    case Tag::feed_output:
      return false;
  }
  return false;
}

// The message itself is left unchanged, so its pointers dangle afterwards, as do those in any copy
// of it.
void dispose(const IoMessage& message) noexcept {
  switch (message.tag()) {
    case IoMessage::Tag::write_alloc:
      message.write_alloc.allocator->freeArray(std::span(message.write_alloc.data, message.write_alloc.len));
      return;
    case IoMessage::Tag::feed_output:
      message.feed_output.allocator->freeArray(std::span(message.feed_output.data, message.feed_output.len));
      return;
    case IoMessage::Tag::change_config:
      // The configuration is a single object, not an array, hence destroy instead of freeArray.
      message.change_config.allocator->destroy(message.change_config.config);
      return;
    case IoMessage::Tag::color_scheme_report:
    case IoMessage::Tag::crash:
    case IoMessage::Tag::inspector:
    case IoMessage::Tag::set_output_tap:
    case IoMessage::Tag::resize:
    case IoMessage::Tag::size_report:
    case IoMessage::Tag::clear_screen:
    case IoMessage::Tag::scroll_viewport:
    case IoMessage::Tag::selection_scroll:
    case IoMessage::Tag::jump_to_prompt:
    case IoMessage::Tag::start_synchronized_output:
    case IoMessage::Tag::linefeed_mode:
    case IoMessage::Tag::focused:
    // Inline bytes go with the message, and stable ones belong to someone else, so neither write
    // has anything to free.
    case IoMessage::Tag::write_small:
    case IoMessage::Tag::write_stable:
      return;
  }
}

}  // namespace nimbrel::termio
