#pragma once

// Which face of a grid's collection draws a code point in a style and
// presentation: the user's code point map first, then the sprite face, then
// the style's faces in order, then a fallback font found among the installed
// ones and added to the collection, and last any regular face that has the
// code point at all. Nothing fails out of it: problems are logged and the
// search goes on.
//
// It changes its collection and cache, so its owner serialises calls.

#include <array>
#include <optional>

#include "base/Allocator.h"
#include "base/Error.h"
#include "config/FontCodepointMap.h"
#include "config/FontDescriptor.h"
#include "font/Atlas.h"
#include "font/Collection.h"
#include "font/Constraint.h"
#include "font/DescriptorCache.h"
#include "font/Glyph.h"
#include "font/Metrics.h"
#include "font/Style.h"
#include "font/discovery/Discover.h"
#include "platform/fonts/FontCatalog.h"

namespace nimbrel::font {

class CodepointResolver {
 public:
  using Index = Collection::Index;

  struct Options {
    // The installed fonts; without them no font is ever discovered.
    platform::fonts::FontCatalog* discover = nullptr;
    // The grid key's map, which must outlive the resolver.
    const config::FontCodepointMap* codepoint_map = nullptr;
    // Whether each style may be asked for; a style that may not answers
    // as regular. Regular always may.
    std::array<bool, 4> styles = {true, true, true, true};
  };

  // Takes the collection. `allocator` is what the cache and discovery
  // allocate from.
  CodepointResolver(Allocator& allocator, Collection&& collection, Options options) noexcept;

  // The face that draws the code point (21 bits), the sprite face's index,
  // or nothing when nothing draws it. Without a presentation the code
  // point's own default decides, for fallback faces only.
  std::optional<Index> getIndex(char32_t codepoint, Style style, std::optional<Presentation> presentation) noexcept;

  // The installed fonts that may draw the descriptor's code point, best
  // first, as a discovery over them: for an ideograph of the CJK Unified
  // Ideographs block fontconfig's own fallback when it has one, else those
  // discovery finds, else (but never for code point 0) fontconfig's
  // fallback. The errors of discovery and of the fallback query.
  [[nodiscard]] Result<discovery::DiscoverIterator> fallbackCandidates(const discovery::Descriptor& descriptor) noexcept;

  // Draws the glyph of the face at `index` (for the sprite face, the sprite
  // of the code point `glyph`) into the atlas, placed in its cell as the
  // options say. A glyph with nothing to draw is the empty glyph and takes
  // no atlas space. IndexOutOfBounds and the face loading errors;
  // InvalidAtlasFormat when the glyph's colour depth is not the atlas's;
  // the atlas's AtlasFull and OutOfMemory, after which the atlas is as it
  // was.
  [[nodiscard]] Result<Glyph> renderGlyph(Allocator& allocator, Atlas& atlas, Index index, std::uint32_t glyph,
                                          const RenderOptions& options) noexcept;

  // Sprite code points are served once the cell metrics are known.
  void setSpriteMetrics(const Metrics& metrics) noexcept { sprite_metrics_ = metrics; }

  Collection& collection() noexcept { return collection_; }
  const DescriptorCache& descriptorCache() const noexcept { return descriptor_cache_; }

 private:
  // Step by step, each answering nothing to go on with the next.
  std::optional<Index> mapped(char32_t codepoint) noexcept;
  // The face found for the map entry's request, added and kept in the
  // cache; none, also kept, when its font is not installed.
  [[nodiscard]] Result<std::optional<Index>> discoverMapped(const discovery::Descriptor& descriptor,
                                                            char32_t codepoint) noexcept;
  std::optional<Index> inList(Style style, char32_t codepoint, PresentationMode mode) noexcept;
  std::optional<Index> discoveredFallback(char32_t codepoint, PresentationMode mode) noexcept;
  // The index when it names an entry that has the code point.
  std::optional<Index> ifItHas(Index index, char32_t codepoint) noexcept;

  Allocator* allocator_;
  // Declared before the collection so that the collection is released
  // first.
  DescriptorCache descriptor_cache_;
  Collection collection_;
  platform::fonts::FontCatalog* discover_;
  const config::FontCodepointMap* codepoint_map_;
  std::optional<Metrics> sprite_metrics_;
  std::array<bool, 4> styles_;
};

}  // namespace nimbrel::font
