#pragma once

// Standard base64 (RFC 4648, with padding), for bytes kept in JSON.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

std::string base64Encode(std::span<const std::uint8_t> bytes);
// Nothing for text that is not padded base64 of the standard alphabet.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}  // namespace vorlix
