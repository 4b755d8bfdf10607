#pragma once

// Joins the fragments of one connection's data messages; control frames
// pass through at once, also in the middle of a fragmented message. A push
// that fails leaves the assembler as it was.

#include <cstdint>
#include <expected>
#include <optional>

#include "net/WebSocketError.h"
#include "net/WebSocketFrame.h"

namespace vorlix {

class WebSocketMessageAssembler {
 public:
  explicit WebSocketMessageAssembler(std::int64_t maxMessage) : max_message_(maxMessage) {}

  // The frame to act on now (a whole message or a control frame), or none
  // when a fragment was kept.
  std::expected<std::optional<WebSocketFrame>, WebSocketError> push(WebSocketFrame frame);

  std::int64_t maxMessage() const { return max_message_; }
  // The opcode of the message being gathered; none while none is open.
  std::optional<WebSocketOpcode> pendingOpcode() const { return pending_opcode_; }
  const WebSocketBytes& pending() const { return pending_; }

 private:
  std::optional<WebSocketOpcode> pending_opcode_;
  WebSocketBytes pending_;
  std::int64_t max_message_;
};

}  // namespace vorlix
