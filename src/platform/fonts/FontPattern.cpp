/*
 * Answers questions about a face by reading fontconfig's properties from its pattern on each call,
 * with nothing cached. The getters take the first value of a property and fall back to a default
 * when it is missing or of another type. Text comes back as a view into the pattern's own string,
 * so it is valid only as long as the pattern is.
 */
#include "platform/fonts/FontPattern.h"

#include <fontconfig/fontconfig.h>

#include <tuple>

namespace nimbrel::platform::fonts {

namespace {

std::string_view text(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch) return {};
  return reinterpret_cast<const char*>(value);
}

int integer(FcPattern* pattern, const char* object, int absent) {
  int value = absent;
  // A range, such as a variable font's weights, is not an integer and also ends up here.
  if (FcPatternGetInteger(pattern, object, 0, &value) != FcResultMatch) return absent;
  return value;
}

}  // namespace

std::string_view FontPattern::file() const noexcept { return text(pattern_, FC_FILE); }

// An index of 0x00020001 means face 1 of the file at its named instance 2.
std::uint32_t FontPattern::index() const noexcept { return std::uint32_t(integer(pattern_, FC_INDEX, 0)); }

std::string_view FontPattern::family() const noexcept { return text(pattern_, FC_FAMILY); }

std::string_view FontPattern::style() const noexcept { return text(pattern_, FC_STYLE); }

std::string_view FontPattern::postScriptName() const noexcept { return text(pattern_, FC_POSTSCRIPT_NAME); }

// Semibold (180) lies below bold (200), so it does not count as bold.
Traits FontPattern::traits() const noexcept {
  const int spacing = integer(pattern_, FC_SPACING, FC_PROPORTIONAL);
  FcBool color = FcFalse;
  (void)FcPatternGetBool(pattern_, FC_COLOR, 0, &color);
  return {
      .bold = integer(pattern_, FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_BOLD,
      .italic = integer(pattern_, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN,
      .monospace = spacing == FC_MONO || spacing == FC_DUAL || spacing == FC_CHARCELL,
      .color = color == FcTrue,
  };
}

bool FontPattern::hasCodepoint(char32_t codepoint) const noexcept {
  FcCharSet* charset = nullptr;
  // A pattern without a character set covers no codepoint.
  if (FcPatternGetCharSet(pattern_, FC_CHARSET, 0, &charset) != FcResultMatch) return false;
  return FcCharSetHasChar(charset, codepoint) == FcTrue;
}

bool FontPattern::variable() const noexcept {
  FcBool variable = FcFalse;
  (void)FcPatternGetBool(pattern_, FC_VARIABLE, 0, &variable);
  return variable == FcTrue;
}

bool fileOrder(const FontPattern& a, const FontPattern& b) noexcept {
  return std::tuple(a.file(), a.index(), a.variable()) < std::tuple(b.file(), b.index(), b.variable());
}

// Leaves variable() out, so a named instance and the whole font at one index are the same face
// here, though fileOrder still ranks one before the other.
bool sameFace(const FontPattern& a, const FontPattern& b) noexcept {
  return a.file() == b.file() && a.index() == b.index();
}

}  // namespace nimbrel::platform::fonts
