/*
 * Turns a font request into a ranked list and opens its fonts on demand. discover() asks the
 * catalog for matches, scores each one once, sorts them and writes the order back into the same
 * set, which then moves into the iterator. No match is opened for handing out until next() reaches
 * it.
 */
#include "font/discovery/Discover.h"

#include <algorithm>

#include "base/GrowableArray.h"
#include "font/discovery/Score.h"

namespace nimbrel::font::discovery {

namespace {

// Fonts are opened where discovery hands them out at this size: 12 points.
constexpr double handed_out_pixels = 12;

struct Ranked {
  platform::fonts::FontPattern pattern;
  std::uint32_t score;
};

// Higher scores sort first. std::sort does not keep the order of equal elements, so the file order
// decides ties and makes the result repeatable.
bool better(const Ranked& a, const Ranked& b) {
  if (a.score != b.score) return a.score > b.score;
  return platform::fonts::fileOrder(a.pattern, b.pattern);
}

}  // namespace

Result<std::optional<DeferredFace>> DiscoverIterator::next() noexcept {
  if (position_ >= matches_.size()) return std::optional<DeferredFace>();
  const platform::fonts::FontPattern match = matches_[position_];
  auto font = TRY(platform::fonts::Font::open(*system_, match.file(), match.index(), handed_out_pixels));
  // Reached only when the font opened: TRY returns earlier on an error, which leaves the position
  // on the same match.
  ++position_;
  return std::optional<DeferredFace>(DeferredFace{.font = std::move(font), .variations = variations_});
}

Result<DiscoverIterator> discover(platform::fonts::FontCatalog& catalog, Allocator& allocator,
                                  const Descriptor& descriptor) noexcept {
  platform::fonts::FontSet matches = TRY(catalog.match(allocator, {
                                                                      .family = descriptor.family,
                                                                      .style = descriptor.style,
                                                                      .codepoint = descriptor.codepoint,
                                                                      .bold = descriptor.bold,
                                                                      .italic = descriptor.italic,
                                                                      .monospace = descriptor.monospace,
                                                                  }));
  GrowableArray<Ranked> ranked;
  // Room for every match is taken here, so the appends below need no more memory and their results
  // can be ignored.
  if (!ranked.reserve(allocator, matches.size())) return fail(Error::OutOfMemory);
  for (const platform::fonts::FontPattern& match : matches.items()) {
    (void)ranked.append(allocator, {match, score(catalog, descriptor, match).packed()});
  }
  std::sort(ranked.begin(), ranked.end(), better);
  // The set has exactly one item per ranked entry, so the sorted patterns overwrite it in place.
  std::ranges::transform(ranked, matches.items().begin(), &Ranked::pattern);
  ranked.release(allocator);
  return DiscoverIterator(catalog.system(), std::move(matches), descriptor.variations.items());
}

}  // namespace nimbrel::font::discovery
