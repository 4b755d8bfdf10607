/*
 * Turns raw numbers into opcodes and opcodes into names by scanning one table, so an opcode needs
 * an entry there to be recognised and named.
 */
#include "net/WebSocketFrame.h"

#include <array>

namespace vorlix {
namespace {

struct OpcodeEntry {
  WebSocketOpcode opcode;
  std::string_view name;
};

constexpr std::array<OpcodeEntry, 6> opcodes{{
    {WebSocketOpcode::continuation, "continuation"},
    {WebSocketOpcode::text, "text"},
    {WebSocketOpcode::binary, "binary"},
    {WebSocketOpcode::close, "close"},
    {WebSocketOpcode::ping, "ping"},
    {WebSocketOpcode::pong, "pong"},
}};

}  // namespace

// The raw value must match an entry exactly: 0x9 gives ping, 0x3 gives none.
std::optional<WebSocketOpcode> webSocketOpcode(std::uint8_t raw) {
  for (const OpcodeEntry& entry : opcodes) {
    if (std::to_underlying(entry.opcode) == raw) return entry.opcode;
  }
  return std::nullopt;
}

std::string_view opcodeName(WebSocketOpcode opcode) {
  for (const OpcodeEntry& entry : opcodes) {
    if (entry.opcode == opcode) return entry.name;
  }
  // Reached only by an enum value cast from a number outside the table.
  return "unknown";
}

}  // namespace vorlix
