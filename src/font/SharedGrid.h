#pragma once

// Everything the surfaces of one font configuration and size draw with: the
// collection through its resolver, the cell metrics, a grayscale and a
// colour atlas, and the cache of which face draws each code point. Readers
// of cached answers share the lock; anything that changes the grid takes it
// alone.

#include <optional>
#include <shared_mutex>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/Atlas.h"
#include "font/CodepointCache.h"
#include "font/CodepointResolver.h"
#include "font/GlyphCache.h"
#include "font/Metrics.h"

namespace nimbrel::font {

class SharedGrid {
 public:
  using Index = CollectionIndex;

  static constexpr std::uint32_t atlas_size = 512;
  static constexpr std::size_t initial_codepoints = 256;
  static constexpr std::size_t initial_glyphs = 128;

  // Both atlases and the caches' first storage, then the resolver made over
  // the collection taken, ready for sprites at the metrics. OutOfMemory,
  // with everything made released and the collection untouched.
  [[nodiscard]] Result<void> init(Allocator& allocator, Collection&& collection,
                                  const CodepointResolver::Options& options, const Metrics& metrics) noexcept;
  // The one release path: the code point and glyph caches, the grayscale
  // then the colour atlas, then the resolver's collection and descriptor
  // cache. Whatever is already empty is skipped.
  void deinit(Allocator& allocator) noexcept;

  // The face that draws the code point, answered from the cache when it
  // can be; a face found is loaded before it is answered. OutOfMemory when
  // the cache cannot grow and holds no answer; IndexOutOfBounds and the
  // face loading errors, which leave no entry behind.
  [[nodiscard]] Result<std::optional<Index>> getIndex(Allocator& allocator, char32_t codepoint, Style style,
                                                      std::optional<Presentation> presentation) noexcept;

  const Metrics& metrics() const noexcept { return metrics_; }
  CodepointResolver& resolver() noexcept { return *resolver_; }
  Atlas& grayscaleAtlas() noexcept { return atlas_grayscale_; }
  Atlas& colorAtlas() noexcept { return atlas_color_; }
  std::shared_mutex& lock() noexcept { return lock_; }
  const CodepointCache& codepoints() const noexcept { return codepoints_; }
  // Filled by glyph rendering, under the write lock.
  GlyphCache& glyphs() noexcept { return glyphs_; }

 private:
  std::shared_mutex lock_;
  std::optional<CodepointResolver> resolver_;
  Metrics metrics_{};
  CodepointCache codepoints_;
  GlyphCache glyphs_;
  Atlas atlas_grayscale_;
  Atlas atlas_color_;
};

}  // namespace nimbrel::font
