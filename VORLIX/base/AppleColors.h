#pragma once

// The named colours of the "Apple" colour list, which the command palette
// offers by name: our own table of the classic values.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Rgba.h"

namespace vorlix {

struct NamedColor {
  std::string_view name;
  Rgba color;
};

// In the list's order, names capitalized ("Brown").
std::span<const NamedColor> appleColorList();
// The same names lower-cased, in that order.
const std::vector<std::string>& appleColorNames();

}  // namespace vorlix
