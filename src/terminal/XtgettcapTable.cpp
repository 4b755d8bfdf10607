/*
 * Looks up ready-made replies in a generated table whose rows are grouped by key length, so a
 * lookup compares only the rows as long as the key.
 */
#include "terminal/XtgettcapTable.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace nimbrel::terminal {
namespace {

#include "terminal/XtgettcapTable.inc"

}  // namespace

std::span<const CapabilityReply> capabilityReplies() noexcept { return capability_replies; }

std::optional<std::string_view> capabilityReply(std::string_view key) noexcept {
  if (key.size() < capability_key_min || key.size() > capability_key_max || key.size() % 2 != 0) return std::nullopt;
  // Two hex digits make one character, so lengths step by 2. The check above keeps the subtraction
  // from wrapping and an odd length from landing in a shorter key's group.
  const std::size_t length_index = (key.size() - capability_key_min) / 2;
  for (std::size_t i = capability_first_of_length[length_index]; i < capability_first_of_length[length_index + 1];
       ++i) {
    if (capability_replies[i].key == key) return capability_replies[i].reply;
  }
  return std::nullopt;
}

}  // namespace nimbrel::terminal
