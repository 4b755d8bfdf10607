#pragma once

// A font that discovery found and that is not a face yet: the collection
// makes it one, at its own size and with these variations, the first time
// it is needed. Until then only its glyphs and traits are asked of it.

#include <optional>
#include <span>
#include <string_view>

#include "base/Error.h"
#include "config/FontVariation.h"
#include "platform/fonts/Font.h"

namespace nimbrel::font {

struct DeferredFace {
  // Opened at 12 points.
  std::optional<platform::fonts::Font> font;
  // The request's variation settings, owned by the request's owner, who
  // keeps them while the face is deferred.
  std::span<const config::FontVariation> variations;

  // The font's name to show, copied into `buffer`; empty without a font.
  // OutOfMemory when it does not fit.
  [[nodiscard]] Result<std::string_view> name(std::span<char> buffer) const noexcept {
    if (!font) return std::string_view();
    return font->fullName(buffer);
  }
};

}  // namespace nimbrel::font
