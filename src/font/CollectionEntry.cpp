/*
 * Follows aliases and answers whether an entry's font can draw a code point, without loading a
 * deferred face for it.
 */
#include "font/Collection.h"

namespace nimbrel::font {

Collection::Entry& Collection::Entry::resolved() noexcept {
  // One step is enough, since addAlias stores targets that are already resolved.
  if (const Alias* alias = std::get_if<Alias>(&face)) return *alias->target;
  return *this;
}

const Collection::Entry& Collection::Entry::resolved() const noexcept {
  if (const Alias* alias = std::get_if<Alias>(&face)) return *alias->target;
  return *this;
}

bool Collection::Entry::hasCodepoint(char32_t codepoint, PresentationMode mode) const noexcept {
  // From here on the target's `fallback` flag counts, not the alias's own.
  const Entry& entry = resolved();
  // For example, fallback_only with emoji rejects a text glyph from a fallback entry but accepts
  // it from any other.
  const bool presentation_matters = mode.kind == PresentationMode::Kind::explicit_ ||
                                    (mode.kind == PresentationMode::Kind::fallback_only && entry.fallback);
  const bool emoji = mode.presentation == Presentation::emoji;
  if (const Face* loaded = std::get_if<Face>(&entry.face)) {
    const std::optional<std::uint16_t> glyph = loaded->glyphIndex(codepoint);
    if (!glyph) return false;
    return !presentation_matters || loaded->isColorGlyph(*glyph) == emoji;
  }
  const DeferredFace& deferred = std::get<DeferredFace>(entry.face);
  if (!deferred.font) return false;
  if (presentation_matters && deferred.font->traits().color != emoji) return false;
  return deferred.font->glyphForCodepoint(codepoint).has_value();
}

}  // namespace nimbrel::font
