/*
 * Finds the face for a code point by trying one source after another and stopping at the first
 * that answers. getIndex drives the chain: mapped, the sprite check, inList over the style's
 * faces, then discoveredFallback. Both discovering steps add what they find to the collection as
 * deferred regular faces, so an answer is an index into it or the sprite index. mapped remembers
 * its lookups in the descriptor cache, while a discovered fallback is remembered by being in the
 * collection, where inList can meet it next time.
 */
#include "font/CodepointResolver.h"

#include <array>
#include <ranges>
#include <string_view>
#include <utility>

#include "font/discovery/DiscoverFallback.h"
#include "font/sprite/DrawFunction.h"
#include "platform/log/Log.h"
#include "terminal/unicode/Properties.h"

namespace nimbrel::font {

namespace {

constexpr Scope resolver_scope = "font_codepoint_resolver";

// Covers the one main block only; ideographs of the extension blocks, such as U+3400, answer
// false.
bool isCjkIdeograph(char32_t codepoint) { return codepoint >= 0x4E00 && codepoint <= 0x9FFF; }

Presentation defaultPresentation(char32_t codepoint) {
  return terminal::unicode::Properties::get(codepoint).emojiPresentation() ? Presentation::emoji : Presentation::text;
}

}  // namespace

CodepointResolver::CodepointResolver(Allocator& allocator, Collection&& collection, Options options) noexcept
    : allocator_(&allocator),
      descriptor_cache_(allocator),
      collection_(std::move(collection)),
      discover_(options.discover),
      codepoint_map_(options.codepoint_map),
      styles_(options.styles) {
  // Set whatever the options say: getIndex turns a disabled style into a request for regular,
  // which would call itself without end if regular were disabled too.
  styles_[std::size_t(Style::regular)] = true;
}

std::optional<CodepointResolver::Index> CodepointResolver::getIndex(
    char32_t codepoint, Style style, std::optional<Presentation> presentation) noexcept {
  if (!styles_[std::size_t(style)]) return getIndex(codepoint, Style::regular, presentation);
  // Asked before the sprite check, so a user's map entry can replace even a built-in sprite.
  if (const auto index = mapped(codepoint)) return index;
  if (sprite_metrics_ && sprite::drawFunction(codepoint)) return Index::sprite();

  const PresentationMode mode = presentation ? PresentationMode::exactly(*presentation)
                                             : PresentationMode::fallbackOnly(defaultPresentation(codepoint));
  if (const auto index = inList(style, codepoint, mode)) return index;
  // Another style that lacks the code point runs the whole regular search. Discovery therefore
  // happens only in the regular pass, which matches the style the found faces are added under.
  if (style != Style::regular) {
    if (const auto index = getIndex(codepoint, Style::regular, presentation)) return index;
  } else if (const auto index = discoveredFallback(codepoint, mode)) {
    return index;
  }
  // Last resort: the presentation is dropped, so a request for text may get an emoji glyph rather
  // than nothing.
  return inList(Style::regular, codepoint, PresentationMode::anyPresentation());
}

// A mapped range may contain code points its font lacks, so the index counts only when the face
// has this one. Presentation is ignored, as the user chose the font.
std::optional<CodepointResolver::Index> CodepointResolver::ifItHas(Index index, char32_t codepoint) noexcept {
  const Result<Collection::Entry*> entry = collection_.getEntry(index);
  if (entry && (*entry)->hasCodepoint(codepoint, PresentationMode::anyPresentation())) return index;
  return std::nullopt;
}

std::optional<CodepointResolver::Index> CodepointResolver::mapped(char32_t codepoint) noexcept {
  if (codepoint_map_ == nullptr) return std::nullopt;
  // A later entry overrides an earlier one.
  for (const config::FontCodepointMap::Entry& entry : std::views::reverse(codepoint_map_->list.items())) {
    if (codepoint < entry.range.start || codepoint > entry.range.end) continue;
    // Two kinds of nothing: a null pointer means the descriptor was never looked up, a pointer to
    // an empty optional that its font was not found.
    if (const std::optional<Index>* cached = descriptor_cache_.get(entry.descriptor)) {
      // The last entry whose range holds the code point decides alone. If its font lacks the code
      // point, earlier entries are not tried and getIndex goes on to its next step.
      return *cached ? ifItHas(**cached, codepoint) : std::nullopt;
    }
    if (discover_ == nullptr) return std::nullopt;
    const Result<std::optional<Index>> found = discoverMapped(entry.descriptor, codepoint);
    if (!found) {
      log(Level::warning, resolver_scope, "codepoint override failed codepoint={} err={}", std::uint32_t(codepoint),
          found.error());
      return std::nullopt;
    }
    return *found ? ifItHas(**found, codepoint) : std::nullopt;
  }
  return std::nullopt;
}

Result<std::optional<CodepointResolver::Index>> CodepointResolver::discoverMapped(
    const discovery::Descriptor& descriptor, char32_t codepoint) noexcept {
  // An error here returns before the cache is written, so a failed search is tried again on a
  // later call, unlike one that found no font.
  discovery::DiscoverIterator matches = TRY(discovery::discover(*discover_, *allocator_, descriptor));
  std::optional<DeferredFace> match = TRY(matches.next());
  std::optional<Index> index;
  if (match) {
    // Not marked as a fallback, so the code point's default presentation is not held against a
    // font the user asked for. Whether it has the code point is left to ifItHas.
    index = TRY(collection_.addDeferred(std::move(*match), {.style = Style::regular,
                                                            .size_adjustment = SizeAdjustment::ic_width,
                                                            .fallback = false}));
  } else {
    log(Level::warning, resolver_scope, "font lookup for codepoint map failed codepoint={} err=FontNotFound",
        std::uint32_t(codepoint));
  }
  // A font that is not installed is remembered too, so it is looked for once.
  TRY(descriptor_cache_.put(descriptor, index));
  return index;
}

std::optional<CodepointResolver::Index> CodepointResolver::inList(Style style, char32_t codepoint,
                                                                  PresentationMode mode) noexcept {
  for (std::size_t position = 0; position < collection_.count(style); ++position) {
    const Index index(style, std::uint16_t(position));
    const Result<Collection::Entry*> entry = collection_.getEntry(index);
    // A face that cannot be had is passed over, so that it does not hide the ones after it.
    if (entry && (*entry)->hasCodepoint(codepoint, mode)) return index;
  }
  return std::nullopt;
}

std::optional<CodepointResolver::Index> CodepointResolver::discoveredFallback(char32_t codepoint,
                                                                              PresentationMode mode) noexcept {
  // The load options supply the point size for the request, so without them there is nothing to
  // search with.
  if (discover_ == nullptr || !collection_.loadOptions()) return std::nullopt;
  const discovery::Descriptor descriptor{.codepoint = codepoint, .size = collection_.loadOptions()->size.points};
  Result<discovery::DiscoverIterator> candidates = fallbackCandidates(descriptor);
  if (!candidates) return std::nullopt;
  while (true) {
    Result<std::optional<DeferredFace>> next = candidates->next();
    if (!next) {
      log(Level::warning, resolver_scope, "fallback search failed with error err={}", next.error());
      return std::nullopt;
    }
    if (!*next) return std::nullopt;
    // Wrapped as a fallback entry before the test, so that hasCodepoint applies the presentation
    // rule the face will be under once it is in the collection.
    Collection::Entry candidate{.face = std::move(**next), .fallback = true};
    if (!candidate.hasCodepoint(codepoint, mode)) continue;

    DeferredFace& face = std::get<DeferredFace>(candidate.face);
    std::array<char, 256> buffer;
    // Read before the face is moved into the collection below.
    const Result<std::string_view> name = face.name(buffer);
    log(Level::info, resolver_scope, "found codepoint 0x{:X} in fallback face={}", std::uint32_t(codepoint),
        name ? *name : std::string_view("<error>"));
    const Result<Index> added = collection_.addDeferred(
        std::move(face), {.style = Style::regular, .size_adjustment = SizeAdjustment::ic_width, .fallback = true});
    // A face that matched but could not be added ends the search with nothing; the remaining
    // candidates are not tried.
    return added ? std::optional(*added) : std::nullopt;
  }
}

Result<discovery::DiscoverIterator> CodepointResolver::fallbackCandidates(
    const discovery::Descriptor& descriptor) noexcept {
  const char32_t codepoint = descriptor.codepoint;
  const auto platformFallback = [&]() -> Result<discovery::DiscoverIterator> {
    platform::fonts::FontSet found =
        TRY(discovery::discoverFallback(*discover_, *allocator_, collection_, descriptor));
    return discovery::DiscoverIterator(discover_->system(), std::move(found), descriptor.variations.items());
  };
  if (isCjkIdeograph(codepoint)) {
    // An error of this query is returned at once; only an empty result leads on to the general
    // discovery.
    discovery::DiscoverIterator found = TRY(platformFallback());
    if (!found.matches().empty()) return found;
  }
  discovery::DiscoverIterator found = TRY(discovery::discover(*discover_, *allocator_, descriptor));
  // Code point 0 asks for no code point: every font matches it.
  if (!found.matches().empty() || codepoint == 0) return found;
  return platformFallback();
}

}  // namespace nimbrel::font
