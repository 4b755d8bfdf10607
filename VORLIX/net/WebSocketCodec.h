#pragma once

// The framing of the WebSocket protocol: frames encoded in the server form
// (never masked) or the client form (masked with a fresh key), the next
// frame decoded from the front of a receive buffer with the protocol's
// checks, and the handshake's accept value. No input or output: callers
// append what they read to the buffer and write what the encoders give.
//
//   WebSocketBuffer received;
//   received.append(bytes);
//   while (auto frame = WebSocketCodec::decodeFrame(received, true, limit)) {
//     if (!*frame) break;  // a frame's rest has not arrived yet
//     ...
//   }  // an error: the peer broke the protocol; end the connection

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "net/WebSocketBuffer.h"
#include "net/WebSocketError.h"
#include "net/WebSocketFrame.h"

namespace vorlix::WebSocketCodec {

inline constexpr std::string_view acceptGUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

using MaskingKey = std::array<std::uint8_t, 4>;

WebSocketBytes encodeFrame(const WebSocketFrame& frame);
// A key drawn from the kernel's secure source for this frame when none.
WebSocketBytes encodeMaskedFrame(const WebSocketFrame& frame, std::optional<MaskingKey> maskingKey = std::nullopt);

// The next whole frame, taken from the buffer; none while its bytes have
// not all arrived, and an error for a protocol violation, both leaving the
// buffer as it was. `maxPayload` bounds the length a frame may declare,
// checked before its payload is waited for.
std::expected<std::optional<WebSocketFrame>, WebSocketError> decodeFrame(WebSocketBuffer& buffer, bool requireMasked,
                                                                         std::int64_t maxPayload);

// The Sec-WebSocket-Accept value for a client's Sec-WebSocket-Key.
std::string acceptKey(std::string_view clientKey);

}  // namespace vorlix::WebSocketCodec
