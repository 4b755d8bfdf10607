#pragma once

// What the code point map's fonts resolved to: for each font request, the
// collection index of the face found for it, or none when the font is not
// installed. Requests are told apart by their hash alone, as grid keys are.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "config/FontDescriptor.h"
#include "font/CollectionIndex.h"

namespace nimbrel::font {

class DescriptorCache {
 public:
  explicit DescriptorCache(Allocator& allocator) noexcept : allocator_(&allocator) {}
  ~DescriptorCache();
  DescriptorCache(const DescriptorCache&) = delete;
  DescriptorCache& operator=(const DescriptorCache&) = delete;

  // The answer kept for the request: null when there is none, else the
  // index found or a none that says the font is not installed.
  const std::optional<CollectionIndex>* get(const discovery::Descriptor& descriptor) const noexcept;
  // Keeps the answer, over an earlier one for the same request.
  // OutOfMemory only when the map cannot grow and holds no answer for the
  // request yet.
  [[nodiscard]] Result<void> put(const discovery::Descriptor& descriptor, std::optional<CollectionIndex> index) noexcept;

  std::size_t size() const noexcept { return count_; }

 private:
  struct Slot {
    bool used = false;
    std::uint64_t hash = 0;
    std::optional<CollectionIndex> index;
  };

  Slot* find(std::uint64_t hash) const noexcept;
  [[nodiscard]] Result<void> grow() noexcept;

  Allocator* allocator_;
  // A power of two in size, at most 80% used.
  std::span<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace nimbrel::font
