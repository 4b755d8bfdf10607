#pragma once

// What tells font grids apart, and what a grid's collection is loaded from:
// the font requests of the four styles, the code point map, the metric
// adjustments and the size. Every text and list it refers to lives in its
// arena, so freeing the key frees them all.

#include <array>
#include <cstddef>
#include <span>

#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "config/FontCodepointMap.h"
#include "config/FontDescriptor.h"
#include "font/DesiredSize.h"
#include "font/Metrics.h"
#include "font/Style.h"

namespace nimbrel::font {

struct GridKey {
  config::Arena arena;
  // The regular requests, then the bold, italic and bold_italic ones.
  ArenaArray<discovery::Descriptor> descriptors;
  // Where each style's requests end in `descriptors`: regular
  // [0, regular_end), bold [regular_end, bold_end), and so on.
  std::size_t regular_end = 0;
  std::size_t bold_end = 0;
  std::size_t italic_end = 0;
  std::size_t bold_italic_end = 0;
  config::FontCodepointMap codepoint_map;
  Metrics::ModifierSet metric_modifiers;
  DesiredSize font_size;

  // The requests of one style, in configuration order.
  std::span<const discovery::Descriptor> styleDescriptors(Style style) const noexcept {
    const std::array<std::size_t, 5> ends = {0, regular_end, bold_end, italic_end, bold_italic_end};
    const auto s = std::size_t(style);
    return descriptors.items().subspan(ends[s], ends[s + 1] - ends[s]);
  }
};

}  // namespace nimbrel::font
