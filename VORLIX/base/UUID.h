#pragma once

// The application's one identifier type: 16 bytes, made at random as a
// version 4 identifier and written upper-case with hyphens
// ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").

#include <array>
#include <compare>
#include <cstdint>
#include <string>

namespace vorlix {

class UUID {
 public:
  using Bytes = std::array<std::uint8_t, 16>;

  // A new random identifier.
  UUID();
  explicit UUID(const Bytes& bytes) : bytes_(bytes) {}

  const Bytes& bytes() const { return bytes_; }
  std::string string() const;

  friend auto operator<=>(const UUID&, const UUID&) = default;

 private:
  Bytes bytes_;
};

}  // namespace vorlix
