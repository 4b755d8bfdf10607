/*
 * Pairs each stored pattern with one fontconfig reference, taken in add and dropped in release.
 */
#include "platform/fonts/FontSet.h"

#include <fontconfig/fontconfig.h>

namespace nimbrel::platform::fonts {

FontSet& FontSet::operator=(FontSet&& other) noexcept {
  if (this != &other) {
    // Must run before allocator_ is replaced, since the old array goes back to the old allocator.
    release();
    allocator_ = other.allocator_;
    patterns_ = std::move(other.patterns_);
  }
  return *this;
}

Result<void> FontSet::add(FontPattern pattern) noexcept {
  // Appending first means a failure returns before a reference is taken.
  TRY(patterns_.append(*allocator_, pattern));
  FcPatternReference(pattern.get());
  return {};
}

void FontSet::release() noexcept {
  for (const FontPattern& pattern : patterns_) FcPatternDestroy(pattern.get());
  patterns_.release(*allocator_);
}

}  // namespace nimbrel::platform::fonts
