#pragma once

// Which face draws a code point in a style and presentation, as a grid has
// resolved it: (code point, style, optional presentation) to an optional
// collection index. A none answer is an entry like any other, so a code
// point no font has is resolved once.

#include <cstdint>
#include <optional>

#include "font/CollectionIndex.h"
#include "font/SlotMap.h"
#include "font/Style.h"

namespace nimbrel::font {

struct CodepointKey {
  char32_t codepoint;
  Style style;
  std::optional<Presentation> presentation;
  friend bool operator==(const CodepointKey&, const CodepointKey&) = default;
};

struct CodepointKeyHash {
  std::uint64_t operator()(const CodepointKey& key) const noexcept;
};

using CodepointCache = SlotMap<CodepointKey, std::optional<CollectionIndex>, CodepointKeyHash>;

}  // namespace nimbrel::font
