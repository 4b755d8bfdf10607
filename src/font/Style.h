#pragma once

// The style of a lookup and the presentation a code point asks for. Log
// lines write a style by its name ("bold_italic").

#include <cstdint>

#include "base/NamedEnum.h"

namespace nimbrel::font {

#define NIMBREL_FONT_STYLES(X) X(regular) X(bold) X(italic) X(bold_italic)
NIMBREL_NAMED_ENUM(Style, std::uint8_t, NIMBREL_FONT_STYLES)

#define NIMBREL_FONT_PRESENTATIONS(X) X(text) X(emoji)
NIMBREL_NAMED_ENUM(Presentation, std::uint8_t, NIMBREL_FONT_PRESENTATIONS)

// How a code point test treats presentation: `explicit_` wants a glyph of
// the given presentation, `fallback_only` only of fallback entries (others
// take any glyph), and `any` takes any glyph.
struct PresentationMode {
  enum class Kind : std::uint8_t { explicit_, fallback_only, any };

  Kind kind = Kind::any;
  Presentation presentation = Presentation::text;  // unless `any`

  static constexpr PresentationMode exactly(Presentation p) noexcept { return {Kind::explicit_, p}; }
  static constexpr PresentationMode fallbackOnly(Presentation p) noexcept { return {Kind::fallback_only, p}; }
  static constexpr PresentationMode anyPresentation() noexcept { return {Kind::any, Presentation::text}; }
};

}  // namespace nimbrel::font
