#pragma once

// One WebSocket frame as the program sees it, its payload always unmasked,
// and the frame's opcode.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlix {

using WebSocketBytes = std::vector<std::uint8_t>;

enum class WebSocketOpcode : std::uint8_t {
  continuation = 0x0,
  text = 0x1,
  binary = 0x2,
  close = 0x8,
  ping = 0x9,
  pong = 0xA,
};

// None for the reserved values.
std::optional<WebSocketOpcode> webSocketOpcode(std::uint8_t raw);
constexpr bool isControl(WebSocketOpcode opcode) { return std::to_underlying(opcode) >= 0x8; }
// The case name, as error texts show it: "ping".
std::string_view opcodeName(WebSocketOpcode opcode);

struct WebSocketFrame {
  bool fin = true;
  WebSocketOpcode opcode = WebSocketOpcode::text;
  WebSocketBytes payload;

  friend bool operator==(const WebSocketFrame&, const WebSocketFrame&) = default;
};

}  // namespace vorlix
