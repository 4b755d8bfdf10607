#pragma once

// Faces fontconfig handed out, each pattern held by a reference of the set's
// own until the set goes. The patterns may be reordered in place.

#include <cstddef>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "platform/fonts/FontPattern.h"

namespace nimbrel::platform::fonts {

class FontSet {
 public:
  explicit FontSet(Allocator& allocator) noexcept : allocator_(&allocator) {}
  FontSet(FontSet&& other) noexcept = default;
  FontSet& operator=(FontSet&& other) noexcept;
  ~FontSet() { release(); }

  // Takes a reference to the pattern. OutOfMemory, the set as it was.
  [[nodiscard]] Result<void> add(FontPattern pattern) noexcept;

  std::span<FontPattern> items() noexcept { return patterns_.items(); }
  std::span<const FontPattern> items() const noexcept { return patterns_.items(); }
  std::size_t size() const noexcept { return patterns_.size(); }
  bool empty() const noexcept { return patterns_.empty(); }
  FontPattern operator[](std::size_t index) const noexcept { return patterns_[index]; }

 private:
  void release() noexcept;

  Allocator* allocator_;
  GrowableArray<FontPattern> patterns_;
};

}  // namespace nimbrel::platform::fonts
