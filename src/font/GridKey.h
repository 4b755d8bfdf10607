#pragma once

// What tells font grids apart, and what a grid's collection is loaded from:
// the font requests of the four styles, the code point map, the metric
// adjustments, the size, and which styles may be synthesised or asked for
// at all. Every text and list it refers to lives in its arena, so freeing
// the key frees them all.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "base/Error.h"
#include "config/FlagSets.h"
#include "config/FontCodepointMap.h"
#include "config/FontDescriptor.h"
#include "font/DesiredSize.h"
#include "font/Metrics.h"
#include "font/Style.h"

namespace nimbrel::config {
class Config;
}

namespace nimbrel::font {

struct GridKey {
  explicit GridKey(Allocator& upstream = heapAllocator()) noexcept : arena(upstream) {}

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
  config::FontSyntheticStyle synthetic;
  // Whether each style may be asked for: a style set to false may not.
  std::array<bool, 4> styles = {true, true, true, true};
  // Of everything above but the arena; set by `hashFields`.
  std::uint64_t hash = 0;

  // The requests of one style, in configuration order.
  std::span<const discovery::Descriptor> styleDescriptors(Style style) const noexcept {
    const std::array<std::size_t, 5> ends = {0, regular_end, bold_end, italic_end, bold_italic_end};
    const auto s = std::size_t(style);
    return descriptors.items().subspan(ends[s], ends[s + 1] - ends[s]);
  }

  // Fills the key from the configuration's font settings at the size, every
  // text and list copied into the arena, and hashes it. OutOfMemory, the
  // key then to be dropped.
  [[nodiscard]] Result<void> build(const config::Config& config, DesiredSize size) noexcept;
  // Sets `hash` from the fields.
  void hashFields() noexcept;

  // Equal hashes and equal fields: keys of two configurations whose hashes
  // collide still differ.
  friend bool operator==(const GridKey& a, const GridKey& b) noexcept;
};

}  // namespace nimbrel::font
