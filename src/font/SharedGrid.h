#pragma once

// Everything the surfaces of one font configuration and size draw with: the
// collection through its resolver, the cell metrics, a grayscale and a
// colour atlas, and the cache of which face draws each code point. Readers
// of cached answers share the lock; anything that changes the grid takes it
// alone.

#include <cstdint>
#include <optional>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/Atlas.h"
#include "font/CodepointCache.h"
#include "font/CodepointResolver.h"
#include "font/Constraint.h"
#include "font/GlyphCache.h"
#include "font/GridLock.h"
#include "font/Metrics.h"

namespace nimbrel::font {

class SharedGrid {
 public:
  using Index = CollectionIndex;

  static constexpr std::uint32_t atlas_size = 512;
  static constexpr std::size_t initial_codepoints = 256;
  static constexpr std::size_t initial_glyphs = 128;
  // The side every OpenGL 4.3 device takes for a texture; an atlas stops
  // growing there, since a bigger one could not be uploaded at all.
  static constexpr std::uint32_t max_atlas_size = 16384;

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

  // The glyph of the face at `index` (for the sprite face, of the code
  // point `glyph`), from the cache or drawn into the grayscale atlas, or the
  // colour atlas for a colour glyph, which is then fitted to two cells
  // whatever the options ask. A full atlas doubles its side once, up to
  // max_atlas_size, and the glyph is tried again. The errors of
  // CodepointResolver::renderGlyph and of growing, after which the cache
  // holds no entry for the glyph, so that a later frame tries again.
  [[nodiscard]] Result<CachedGlyph> renderGlyph(Allocator& allocator, Index index, std::uint32_t glyph,
                                                const RenderOptions& options) noexcept;
  // The glyph of the regular face that draws the code point; nothing when no
  // face has it. getIndex's errors; SpecialHasNoFace when a face the grid
  // draws itself has it; renderGlyph's errors.
  [[nodiscard]] Result<std::optional<CachedGlyph>> renderCodepoint(Allocator& allocator, char32_t codepoint,
                                                                   std::optional<Presentation> presentation,
                                                                   const RenderOptions& options) noexcept;

  const Metrics& metrics() const noexcept { return metrics_; }
  // Unique to each init in this process: a grid made where a freed one was
  // is still told apart from it.
  std::uint64_t serial() const noexcept { return serial_; }
  CodepointResolver& resolver() noexcept { return *resolver_; }
  Atlas& grayscaleAtlas() noexcept { return atlas_grayscale_; }
  Atlas& colorAtlas() noexcept { return atlas_color_; }
  // Taken for reading at most once per thread: see GridLock.
  GridLock& lock() noexcept { return lock_; }
  const CodepointCache& codepoints() const noexcept { return codepoints_; }
  // Filled by glyph rendering, under the write lock.
  GlyphCache& glyphs() noexcept { return glyphs_; }

 private:
  // Under the write lock: a glyph drawn for `options` into `atlas`, which
  // grows once when full.
  [[nodiscard]] Result<Glyph> drawGrowing(Allocator& allocator, Atlas& atlas, Index index, std::uint32_t glyph,
                                          const RenderOptions& options) noexcept;

  GridLock lock_;
  std::optional<CodepointResolver> resolver_;
  Metrics metrics_{};
  std::uint64_t serial_ = 0;
  CodepointCache codepoints_;
  GlyphCache glyphs_;
  Atlas atlas_grayscale_;
  Atlas atlas_color_;
};

}  // namespace nimbrel::font
