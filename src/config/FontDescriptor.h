#pragma once

// A font request: what discovery looks fonts up by, what a code point map
// entry names (the family only), and part of what tells font grids apart.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/ArenaArray.h"
#include "base/Wyhash.h"
#include "config/FontVariation.h"

namespace nimbrel::font::discovery {

struct Descriptor {
  // Zero-terminated when present.
  std::optional<std::string_view> family{};
  // A style name as fonts give it ("Bold Italic").
  std::optional<std::string_view> style{};
  // Applied to what is found, when it is loaded.
  ArenaArray<config::FontVariation> variations{};
  // A code point the font must have; 0 for none.
  std::uint32_t codepoint = 0;
  // In points; 0 for any.
  float size = 0;
  bool bold = false;
  bool italic = false;
  bool monospace = false;

  // Feeds every field into `hasher`: a present text as its bytes then its
  // length, an absent one as nothing; numbers little-endian; each
  // variation's value truncated toward zero to a signed 64-bit integer
  // (so 400.25 and 400.75 feed alike). Descriptors that hash alike are
  // taken to be the same request.
  void hash(Wyhash& hasher) const noexcept;
  // Equal in everything `hash` feeds, as it feeds it: the size bit for bit,
  // variation values truncated. Where hashes collide, this tells requests
  // apart.
  bool sameRequest(const Descriptor& other) const noexcept;

  friend bool operator==(const Descriptor&, const Descriptor&) = default;
};

}  // namespace nimbrel::font::discovery
