/*
 * Gathers message fragments across calls to push. A set pending_opcode_ marks a message in
 * progress, with its payload so far in pending_; the final continuation turns both into one frame
 * and clears them. Each error returns before either member is touched.
 */
#include "net/WebSocketMessageAssembler.h"

namespace vorlix {

std::expected<std::optional<WebSocketFrame>, WebSocketError> WebSocketMessageAssembler::push(WebSocketFrame frame) {
  if (isControl(frame.opcode)) return frame;
  if (frame.opcode != WebSocketOpcode::continuation) {
    if (pending_opcode_) return std::unexpected(WebSocketError{WebSocketError::InterleavedFragment{frame.opcode}});
    if (frame.fin) return frame;
    pending_opcode_ = frame.opcode;
    pending_ = std::move(frame.payload);
    return std::nullopt;
  }
  if (!pending_opcode_) return std::unexpected(WebSocketError{WebSocketError::UnexpectedContinuation{}});
  const std::uint64_t total = pending_.size() + frame.payload.size();
  if (total > std::uint64_t(max_message_)) {
    return std::unexpected(WebSocketError{WebSocketError::PayloadTooLarge{total, max_message_}});
  }
  pending_.insert(pending_.end(), frame.payload.begin(), frame.payload.end());
  if (!frame.fin) return std::nullopt;
  WebSocketFrame message{.fin = true, .opcode = *pending_opcode_, .payload = std::move(pending_)};
  pending_opcode_.reset();
  // A moved-from vector's content is unspecified, so it is emptied explicitly for the next
  // message.
  pending_ = {};
  return message;
}

}  // namespace vorlix
