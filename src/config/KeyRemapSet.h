#pragma once

// Modifier keys that act as other modifier keys ("key-remap = ctrl=super"):
// a map from a source key to a target key, each one modifier on one side.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "base/Error.h"
#include "base/Writer.h"
#include "input/Mods.h"

namespace nimbrel::config {

class KeyRemapSet {
 public:
  struct Mapping {
    // Each holds one of shift, ctrl, alt and super, with that modifier's
    // side bit for its right key.
    input::Mods source;
    input::Mods target;

    // "left_ctrl=right_super".
    [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;

    friend constexpr bool operator==(Mapping, Mapping) = default;
  };

  // In the order the sources were first mapped.
  std::span<const Mapping> mappings() const noexcept { return mappings_.items(); }

  // The modifiers (bits of input::Mods among shift, ctrl, alt and super)
  // that have a mapping for either key, for their left key, for their
  // right key.
  std::uint8_t mapped() const noexcept { return mapped_; }
  std::uint8_t leftMapped() const noexcept { return left_mapped_; }
  std::uint8_t rightMapped() const noexcept { return right_mapped_; }

  // "source=target", each a modifier with an optional side ("right_alt",
  // "ctrl"), not trimmed. A target without side is its left key; a source
  // without side maps both its keys, left first. A source already mapped
  // takes the new target in its place. No text or an empty one removes
  // every mapping. InvalidValue without "=" or for a modifier that does not
  // read; OutOfMemory. Unchanged on failure.
  [[nodiscard]] Result<void> parse(Arena& arena, std::optional<std::string_view> text) noexcept;

  // Moves every mapping whose source is a right-side key to the front, each
  // ahead of those before it, so that the right-side ones come first (the
  // last given first) and the others follow in their order: a lookup that
  // takes the first match meets the right key before the left one. The
  // summaries do not depend on the order and stay as they are.
  void putRightSideFirst() noexcept;

  // The same sources mapped to the same targets, in any order.
  friend bool operator==(const KeyRemapSet& a, const KeyRemapSet& b) noexcept;

 private:
  // Maps one key, replacing its old target.
  [[nodiscard]] Result<void> map(Arena& arena, input::Mods source, input::Mods target) noexcept;
  void clear() noexcept;

  ArenaArray<Mapping> mappings_;
  std::uint8_t mapped_ = 0;
  std::uint8_t left_mapped_ = 0;
  std::uint8_t right_mapped_ = 0;
};

}  // namespace nimbrel::config
