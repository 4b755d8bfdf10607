#pragma once

// The configured link patterns the renderer underlines: each is matched
// over the viewport's text every frame, and its matches are highlighted
// always or only under the pointer, with or without exact modifiers.

#include <cstdint>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "base/OniRegex.h"
#include "renderer/LinkCellSet.h"
#include "renderer/RenderState.h"
#include "terminal/RenderSnapshot.h"

namespace nimbrel::renderer {

enum class LinkHighlightKind : std::uint8_t {
  always = 0,
  hover = 1,
  always_mods = 2,  // while exactly `mods` are held
  hover_mods = 3,   // under the pointer while exactly `mods` are held
};

struct ConfiguredLink {
  oni::Regex regex;
  LinkHighlightKind kind = LinkHighlightKind::always;
  std::uint16_t mods = 0;
};

// The viewport as UTF-8, one line per unwrapped row, with the cell each
// byte came from.
class ViewportText {
 public:
  struct CellPoint {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    constexpr bool operator==(const CellPoint&) const = default;
  };

  explicit ViewportText(Allocator& allocator) noexcept : allocator_(allocator) {}
  ~ViewportText();
  ViewportText(const ViewportText&) = delete;
  ViewportText& operator=(const ViewportText&) = delete;

  // Cells without text read as a space; spacer cells add nothing, a
  // grapheme adds all its code points. InvalidCharacter for a code point
  // UTF-8 cannot carry, OutOfMemory.
  [[nodiscard]] Result<void> build(const terminal::RenderSnapshot& snapshot) noexcept;

  std::string_view text() const noexcept { return {bytes_.items().data(), bytes_.items().size()}; }
  std::span<const CellPoint> cells() const noexcept { return cells_.items(); }

 private:
  [[nodiscard]] Result<void> append(std::string_view bytes, CellPoint cell) noexcept;

  Allocator& allocator_;
  GrowableArray<char> bytes_;
  GrowableArray<CellPoint> cells_;
};

// Backtracking steps one search may take; past them the frame's link
// matching ends rather than stalling the renderer.
inline constexpr std::uint64_t link_search_retry_limit = 100'000;

// Adds the cells of every highlighted match of `links` in `text` to `out`,
// in configuration order. The library's errors (RetryLimitInSearchOver
// among them) and OutOfMemory end the matching; the cells added stay.
[[nodiscard]] Result<void> matchLinks(std::span<const ConfiguredLink> links, const ViewportText& text,
                                      const MouseState& mouse, LinkCellSet& out) noexcept;

}  // namespace nimbrel::renderer
