#include "font/discovery/DiscoverFallback.h"

#include <array>
#include <string_view>

#include "base/Utf8.h"

namespace nimbrel::font::discovery {

namespace {

Style baseStyle(const Collection& collection, const Descriptor& descriptor) {
  if (descriptor.bold && descriptor.italic && collection.count(Style::bold_italic) > 0) return Style::bold_italic;
  if (descriptor.bold && collection.count(Style::bold) > 0) return Style::bold;
  if (descriptor.italic && collection.count(Style::italic) > 0) return Style::italic;
  return Style::regular;
}

}  // namespace

Result<platform::fonts::FontSet> discoverFallback(platform::fonts::FontCatalog& catalog, Allocator& allocator,
                                                  Collection& collection, const Descriptor& descriptor) noexcept {
  const Face& base = *TRY(collection.getFace(Collection::Index(baseStyle(collection, descriptor), 0)));
  const char32_t codepoint = descriptor.codepoint;
  if (codepoint > 0x10FFFF) return fail(Error::CodepointTooLarge);
  if (unicode::isSurrogate(codepoint)) return fail(Error::Utf8CannotEncodeSurrogateHalf);

  // A synthetic style counts as the style it draws.
  const platform::fonts::Traits traits = base.font.traits();
  const bool bold = traits.bold || base.synthetic_bold.has_value();
  const bool italic = traits.italic || base.font.shear() != 0;
  std::array<char, 1024> buffer;
  const auto family = base.familyName(buffer);
  platform::fonts::FontSet found =
      TRY(catalog.fallback(allocator, family ? *family : std::string_view(), bold, italic, codepoint));
  // fontconfig has no font that draws a placeholder for every code point,
  // but should one be installed, it is no answer.
  if (!found.empty() && found[0].postScriptName() == "LastResort") return platform::fonts::FontSet(allocator);
  return found;
}

}  // namespace nimbrel::font::discovery
