#pragma once

// Installed fonts for a request, best first: the catalog's matches for the
// request's family, style, code point and traits, ranked by score (equal
// scores in (file, index) order, so the order is the same on every run),
// handed out one deferred face at a time.

#include <cstddef>
#include <optional>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "config/FontDescriptor.h"
#include "font/DeferredFace.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontSet.h"

namespace nimbrel::font::discovery {

class DiscoverIterator {
 public:
  DiscoverIterator(platform::fonts::FontSystem& system, platform::fonts::FontSet&& matches,
                   std::span<const config::FontVariation> variations) noexcept
      : system_(&system), matches_(std::move(matches)), variations_(variations) {}

  // The next match as a deferred face at 12 points with the request's
  // variations; nothing at the end, and from then on. The errors of
  // opening the font, after which the same match comes next again.
  [[nodiscard]] Result<std::optional<DeferredFace>> next() noexcept;

  // Every match, best first.
  std::span<const platform::fonts::FontPattern> matches() const noexcept { return matches_.items(); }

 private:
  platform::fonts::FontSystem* system_;
  platform::fonts::FontSet matches_;
  std::span<const config::FontVariation> variations_;
  std::size_t position_ = 0;
};

// The request's size plays no part (see FontCatalog::match); its variations
// must outlive the iterator and its faces. OutOfMemory; finding nothing is
// no error.
[[nodiscard]] Result<DiscoverIterator> discover(platform::fonts::FontCatalog& catalog, Allocator& allocator,
                                                const Descriptor& descriptor) noexcept;

}  // namespace nimbrel::font::discovery
