#pragma once

// One face fontconfig knows of: a font file, the face's index in it (a
// named instance in the upper 16 bits), and what fontconfig read of it. A
// view: whoever holds the pattern (a FontSet) keeps it alive.

#include <cstdint>
#include <string_view>

#include "platform/fonts/Font.h"

struct _FcPattern;

namespace nimbrel::platform::fonts {

class FontPattern {
 public:
  explicit FontPattern(_FcPattern* pattern) noexcept : pattern_(pattern) {}

  // Empty when fontconfig has none.
  std::string_view file() const noexcept;
  std::uint32_t index() const noexcept;
  // The first value of each (fontconfig lists English first); empty when
  // there is none.
  std::string_view family() const noexcept;
  std::string_view style() const noexcept;
  std::string_view postScriptName() const noexcept;
  // Bold: a weight of bold or more; italic: any slant but roman; monospace:
  // mono, dual or charcell spacing. A range of weights or slants (a whole
  // variable font) counts as regular and roman.
  Traits traits() const noexcept;
  bool hasCodepoint(char32_t codepoint) const noexcept;
  // The pattern of a whole variable font, beside those of its named instances.
  bool variable() const noexcept;

  _FcPattern* get() const noexcept { return pattern_; }

 private:
  _FcPattern* pattern_;
};

// (file, index) order: how matches are told apart and ties are broken.
// Where a named instance and the whole variable font share an index, the
// instance comes first.
bool fileOrder(const FontPattern& a, const FontPattern& b) noexcept;
bool sameFace(const FontPattern& a, const FontPattern& b) noexcept;

}  // namespace nimbrel::platform::fonts
