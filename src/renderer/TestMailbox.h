#pragma once

// For tests: empties a renderer mailbox, freeing each message, and tells
// which kinds were queued, in order.

#include <optional>
#include <vector>

#include "renderer/Message.h"

namespace nimbrel::renderer::testing {

inline std::vector<Message::Tag> drainTags(Mailbox& mailbox) {
  std::vector<Message::Tag> tags;
  while (const std::optional<Message> message = mailbox.pop()) {
    tags.push_back(message->tag());
    dispose(*message);
  }
  return tags;
}

}  // namespace nimbrel::renderer::testing
