#pragma once

// Which face draws a code point in a style and presentation, as a grid has
// resolved it: an open-addressing map from (code point, style, optional
// presentation) to an optional collection index. A none answer is an entry
// like any other, so a code point no font has is resolved once. At most
// 80 % of the slots are used. It takes no lock: its grid's lock guards it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/CollectionIndex.h"
#include "font/Style.h"

namespace nimbrel::font {

class CodepointCache {
 public:
  struct Key {
    char32_t codepoint;
    Style style;
    std::optional<Presentation> presentation;
    friend bool operator==(const Key&, const Key&) = default;
  };
  using Value = std::optional<CollectionIndex>;

  CodepointCache() = default;

  // Storage with room for `entries` insertions. OutOfMemory.
  [[nodiscard]] Result<void> init(Allocator& allocator, std::size_t entries) noexcept;
  // One free for a map with storage, none without; the map is empty after.
  void deinit(Allocator& allocator) noexcept;

  const Value* find(const Key& key) const noexcept;
  std::size_t available() const noexcept { return available_; }
  std::size_t size() const noexcept { return used_; }
  std::size_t capacity() const noexcept { return capacity_; }
  // Doubles (at least) the slots; OutOfMemory leaves the map as it was.
  [[nodiscard]] Result<void> grow(Allocator& allocator) noexcept;
  // The new key's slot; the key must be absent and a slot available.
  std::size_t insert(const Key& key, Value value) noexcept;
  void set(std::size_t slot, Value value) noexcept { values_[slot] = value; }
  // The entry's slot is marked deleted.
  void remove(std::size_t slot) noexcept;

 private:
  // Copies share storage: only the map itself makes them, while rehashing.
  CodepointCache(const CodepointCache&) = default;
  CodepointCache& operator=(const CodepointCache&) = default;

  static constexpr std::uint8_t free_slot = 0;
  static constexpr std::uint8_t deleted_slot = 1;

  static std::uint64_t hashOf(const Key& key) noexcept;
  static std::size_t capacityFor(std::size_t entries) noexcept;
  [[nodiscard]] Result<void> rehash(Allocator& allocator, std::size_t capacity) noexcept;
  std::optional<std::size_t> slotOf(const Key& key) const noexcept;

  std::span<std::byte> block_;
  std::uint8_t* metadata_ = nullptr;
  Key* keys_ = nullptr;
  Value* values_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  std::size_t available_ = 0;
};

}  // namespace nimbrel::font
