#pragma once

// For tests: the bytes a surface queued for its child.

#include <cstdint>
#include <optional>
#include <string>

#include "termio/IoMailbox.h"
#include "termio/IoMessage.h"

namespace nimbrel::surface::testing {

// The bytes of a write message; empty for any other message.
inline std::string writtenBy(const termio::IoMessage& message) {
  using Tag = termio::IoMessage::Tag;
  const auto text = [](const std::uint8_t* data, std::size_t len) {
    return std::string(reinterpret_cast<const char*>(data), len);
  };
  switch (message.tag()) {
    case Tag::write_small:
      return text(message.write_small.data.data(), message.write_small.len);
    case Tag::write_stable:
      return text(message.write_stable.data, message.write_stable.len);
    case Tag::write_alloc:
      return text(message.write_alloc.data, message.write_alloc.len);
    default:
      return {};
  }
}

// The bytes of every write queued so far, in order; the messages are taken
// off the mailbox and freed.
inline std::string drainWrites(termio::IoMailbox& mailbox) {
  std::string bytes;
  while (const std::optional<termio::IoMessage> message = mailbox.pop()) {
    bytes += writtenBy(*message);
    termio::dispose(*message);
  }
  return bytes;
}

}  // namespace nimbrel::surface::testing
