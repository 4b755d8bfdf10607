#pragma once

// The one failure of the WebSocket codec and the message assembler: a
// protocol violation of the peer, found before any of its bytes were taken.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "net/WebSocketFrame.h"

namespace vorlix {

struct WebSocketError {
  // Byte 0 masked with 0x70.
  struct ReservedBitsSet {
    std::uint8_t bits;
    friend bool operator==(const ReservedBitsSet&, const ReservedBitsSet&) = default;
  };
  // The low four bits of byte 0.
  struct UnknownOpcode {
    std::uint8_t opcode;
    friend bool operator==(const UnknownOpcode&, const UnknownOpcode&) = default;
  };
  struct FragmentedControlFrame {
    WebSocketOpcode opcode;
    friend bool operator==(const FragmentedControlFrame&, const FragmentedControlFrame&) = default;
  };
  // The declared length; one with the top bit set saturates.
  struct OversizedControlFrame {
    std::int64_t length;
    friend bool operator==(const OversizedControlFrame&, const OversizedControlFrame&) = default;
  };
  // A frame's declared length or an assembled message's total.
  struct PayloadTooLarge {
    std::uint64_t size;
    std::int64_t limit;
    friend bool operator==(const PayloadTooLarge&, const PayloadTooLarge&) = default;
  };
  // The opcode of the frame that broke in.
  struct InterleavedFragment {
    WebSocketOpcode opcode;
    friend bool operator==(const InterleavedFragment&, const InterleavedFragment&) = default;
  };
  struct UnmaskedClientFrame {
    friend bool operator==(const UnmaskedClientFrame&, const UnmaskedClientFrame&) = default;
  };
  struct UnexpectedContinuation {
    friend bool operator==(const UnexpectedContinuation&, const UnexpectedContinuation&) = default;
  };

  using Case = std::variant<ReservedBitsSet, UnknownOpcode, FragmentedControlFrame, OversizedControlFrame,
                            PayloadTooLarge, InterleavedFragment, UnmaskedClientFrame, UnexpectedContinuation>;

  Case value;

  std::string description() const;
  // The case's name: "payloadTooLarge".
  std::string_view caseName() const;

  friend bool operator==(const WebSocketError&, const WebSocketError&) = default;
};

}  // namespace vorlix
