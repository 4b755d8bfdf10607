/*
 * Turns a grid key into a loaded collection, in an order that fixes each style's list. Configured
 * requests go through discovery and are added as deferred faces; the styles are then completed
 * from those, and the embedded faces and the emoji font follow as fallbacks. A family that is not
 * found is skipped, while an error ends the load through TRY and the local collection is destroyed
 * with what it holds.
 */
#include "font/LoadCollection.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "font/CompleteStyles.h"
#include "font/EmbeddedFonts.h"
#include "font/discovery/Discover.h"
#include "platform/log/Log.h"

namespace nimbrel::font {

namespace {

constexpr Scope grid_set_scope = "font_shared_grid_set";
// The static bold faces stand where a variable font would be set to bold;
// on them the setting changes nothing.
constexpr std::array<discovery::Variation, 1> bold_weight = {{{.id = 0x77676874, .value = 700}}};  // 'wght'

struct Embedded {
  EmbeddedFont font;
  Collection::AddOptions options;
  bool bold_weight;
};

// The order counts within a style: the regular text face goes in before the icon font, which takes
// the next place in the same list.
constexpr std::array<Embedded, 5> embedded_faces = {{
    {EmbeddedFont::jetbrains_mono_regular, {Style::regular, SizeAdjustment::ic_width, true}, false},
    {EmbeddedFont::jetbrains_mono_bold, {Style::bold, SizeAdjustment::ic_width, true}, true},
    {EmbeddedFont::jetbrains_mono_italic, {Style::italic, SizeAdjustment::ic_width, true}, false},
    {EmbeddedFont::jetbrains_mono_bold_italic, {Style::bold_italic, SizeAdjustment::ic_width, true}, true},
    {EmbeddedFont::font_awesome, {Style::regular, SizeAdjustment::none, true}, false},
}};

constexpr std::string_view emoji_family = "Noto Color Emoji";

Result<std::optional<DeferredFace>> firstMatch(platform::fonts::FontCatalog& catalog, Allocator& allocator,
                                               const discovery::Descriptor& descriptor) {
  discovery::DiscoverIterator matches = TRY(discovery::discover(catalog, allocator, descriptor));
  return matches.next();
}

Result<void> addConfigured(Collection& collection, platform::fonts::FontCatalog& catalog, Allocator& allocator,
                           Style style, std::span<const discovery::Descriptor> descriptors) {
  const std::string_view style_name = input::enumName(style);
  for (const discovery::Descriptor& descriptor : descriptors) {
    std::optional<DeferredFace> match = TRY(firstMatch(catalog, allocator, descriptor));
    // A variable font installed only as its regular face still serves the
    // other styles through its variation settings.
    if (!match && style != Style::regular && !descriptor.variations.empty()) {
      // A copy, as the key's request must stay unchanged. Both traits are cleared because bold
      // italic asks for both; family, size, style name and variations are kept.
      discovery::Descriptor unstyled = descriptor;
      unstyled.bold = false;
      unstyled.italic = false;
      match = TRY(firstMatch(catalog, allocator, unstyled));
    }
    if (!match) {
      log(Level::warning, grid_set_scope, "font-family {} not found: {}", style_name,
          descriptor.family.value_or(""));
      continue;
    }
    std::array<char, 256> name;
    // The name is read before the move below empties `match`. A failure to read it ends the load.
    log(Level::info, grid_set_scope, "font {}: {}", style_name, TRY(match->name(name)));
    TRY(collection.addDeferred(std::move(*match), {.style = style}));
  }
  return {};
}

Result<void> addEmbedded(Collection& collection, platform::fonts::FontSystem& system, DesiredSize size) {
  for (const Embedded& embedded : embedded_faces) {
    Face face = TRY(Face::initFromMemory(system, embeddedFont(embedded.font), size));
    const Collection::Index index = TRY(collection.addFace(std::move(face), embedded.options));
    if (!embedded.bold_weight) continue;
    // `face` was moved into the collection, so the weight is set on the stored face, looked up by
    // its index.
    Face* const added = TRY(collection.getFace(index));
    TRY(added->setVariations(bold_weight));
  }
  return {};
}

}  // namespace

Result<Collection> loadCollection(Allocator& allocator, platform::fonts::FontCatalog& catalog, const GridKey& key,
                                  config::FontSyntheticStyle synthetic) noexcept {
  // The collection keeps a pointer to the key's modifiers, so the key must outlive it.
  Collection collection(allocator,
                        Collection::LoadOptions{.size = key.font_size, .metric_modifiers = &key.metric_modifiers});
  for (const Style style : {Style::regular, Style::bold, Style::italic, Style::bold_italic}) {
    TRY(addConfigured(collection, catalog, allocator, style, key.styleDescriptors(style)));
  }
  // Done before the embedded faces are added, so a bold made from the user's family comes ahead of
  // the embedded bold in its list.
  TRY(completeStyles(collection, synthetic));
  TRY(addEmbedded(collection, catalog.system(), key.font_size));
  // A system without this font is no error: the regular list then ends with the icon font.
  if (std::optional<DeferredFace> emoji = TRY(firstMatch(catalog, allocator, {.family = emoji_family}))) {
    TRY(collection.addDeferred(std::move(*emoji), {.style = Style::regular, .fallback = true}));
  }
  return collection;
}

}  // namespace nimbrel::font
