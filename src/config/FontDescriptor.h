#pragma once

// What the font system looks a font up by. A code point map of the
// configuration sets only the family.

#include <string_view>

#include "base/ArenaArray.h"
#include "config/FontVariation.h"

namespace nimbrel::font {

struct Descriptor {
  // Zero-terminated; empty when not given.
  std::string_view family{};
  std::string_view style{};
  ArenaArray<config::FontVariation> variations{};

  friend bool operator==(const Descriptor&, const Descriptor&) = default;
};

}  // namespace nimbrel::font
