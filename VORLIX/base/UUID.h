#pragma once

// The application's one identifier type: 16 bytes, made at random as a
// version 4 identifier and written upper-case with hyphens
// ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").

#include <array>
#include <compare>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

class UUID {
 public:
  using Bytes = std::array<std::uint8_t, 16>;

  // A new random identifier.
  UUID();
  explicit UUID(const Bytes& bytes) : bytes_(bytes) {}

  // The written form read back, in either case; nothing for any other text.
  static std::optional<UUID> fromString(std::string_view text);

  const Bytes& bytes() const { return bytes_; }
  std::string string() const;

  friend auto operator<=>(const UUID&, const UUID&) = default;

 private:
  Bytes bytes_;
};

// The same identifier for the same text on every run and machine: two 64-bit
// hashes of its UTF-8 bytes, with no version or variant bits.
UUID stableUUID(std::string_view text);

// The version 5 identifier of `name` in `space`: a SHA-1 of both, the same
// as every other implementation of the standard makes.
UUID nameBasedUUID(const UUID& space, std::string_view name);

}  // namespace vorlix

// The bytes are random or hashed already, so two of their words serve.
template <>
struct std::hash<vorlix::UUID> {
  std::size_t operator()(const vorlix::UUID& id) const noexcept {
    std::uint64_t halves[2];
    std::memcpy(halves, id.bytes().data(), sizeof halves);
    return static_cast<std::size_t>(halves[0] ^ (halves[1] * 0x9E3779B97F4A7C15ULL));
  }
};
