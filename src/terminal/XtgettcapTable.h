#pragma once

// The replies to a program's request for the terminal's terminfo
// capabilities: one row per capability of the terminal's terminfo entry, and
// TN, the entry's name. A row's key is the capability's name as upper-case
// hexadecimal, its reply the whole answer, header and terminator included.
// The rows are generated from the compiled entry by
// scripts/gen-xtgettcap-table.

#include <optional>
#include <span>
#include <string_view>

namespace nimbrel::terminal {

struct CapabilityReply {
  std::string_view key;
  std::string_view reply;
};

// Every row, in the table's order.
std::span<const CapabilityReply> capabilityReplies() noexcept;

// The reply for the upper-case hex name `key`; none for a name the table does
// not hold (case counts).
std::optional<std::string_view> capabilityReply(std::string_view key) noexcept;

}  // namespace nimbrel::terminal
