/*
 * Turns a WebSocketError into text in two ways, both steered by the alternative its variant holds.
 * description() visits the value with Describe, which formats that case's fields into a sentence,
 * while caseName() uses the variant's index to look up a fixed identifier.
 */
#include "net/WebSocketError.h"

#include <array>
#include <fmt/format.h>

namespace vorlix {
namespace {

// Indexed by value.index(), so the order must be that of the alternatives in Case: PayloadTooLarge
// has index 4 and yields "payloadTooLarge". The array's size follows the variant, but two swapped
// names would still compile.
constexpr std::array<std::string_view, std::variant_size_v<WebSocketError::Case>> case_names = {
    "reservedBitsSet",     "unknownOpcode",       "fragmentedControlFrame", "oversizedControlFrame",
    "payloadTooLarge",     "interleavedFragment", "unmaskedClientFrame",    "unexpectedContinuation",
};

// std::visit needs an overload for every alternative, so a case added to the variant without one
// here does not compile.
struct Describe {
  std::string operator()(const WebSocketError::ReservedBitsSet& e) const {
    return fmt::format("reserved bits set (0x{:x})", e.bits);
  }
  std::string operator()(const WebSocketError::UnknownOpcode& e) const {
    return fmt::format("unknown opcode 0x{:x}", e.opcode);
  }
  std::string operator()(const WebSocketError::FragmentedControlFrame& e) const {
    return fmt::format("{} control frame must not be fragmented", opcodeName(e.opcode));
  }
  std::string operator()(const WebSocketError::OversizedControlFrame& e) const {
    return fmt::format("control frame payload {} > 125", e.length);
  }
  std::string operator()(const WebSocketError::PayloadTooLarge& e) const {
    return fmt::format("payload {} exceeds limit {}", e.size, e.limit);
  }
  std::string operator()(const WebSocketError::InterleavedFragment& e) const {
    return fmt::format("{} started while a fragment was open", opcodeName(e.opcode));
  }
  std::string operator()(const WebSocketError::UnmaskedClientFrame&) const { return "client frame is not masked"; }
  std::string operator()(const WebSocketError::UnexpectedContinuation&) const {
    return "continuation frame with nothing to continue";
  }
};

}  // namespace

std::string WebSocketError::description() const { return std::visit(Describe{}, value); }

std::string_view WebSocketError::caseName() const { return case_names[value.index()]; }

}  // namespace vorlix
