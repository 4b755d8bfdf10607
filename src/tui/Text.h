#pragma once

// A widget that lays out and draws a text: wrapped at the width it is
// given or cut at it, aligned, in one style.
//
//   Text message{.text = "Hello", .textAlign = Text::TextAlign::center};
//   Surface surface = TRY(message.draw(context));

#include <cstdint>
#include <string_view>

#include "base/Error.h"
#include "tui/DrawContext.h"
#include "tui/Style.h"
#include "tui/Surface.h"
#include "tui/Widget.h"

namespace nimbrel::tui {

struct Text {
  enum class TextAlign : std::uint8_t { left, center, right };
  // What a line too wide for the surface ends with, without soft wrap.
  enum class Overflow : std::uint8_t { ellipsis, clip };
  // What the surface is as wide as: the maximum width, or the longest line.
  enum class WidthBasis : std::uint8_t { parent, longestLine };

  std::string_view text;  // borrowed; the cells refer to it
  Style style{};
  TextAlign textAlign = TextAlign::left;
  bool softwrap = true;
  Overflow overflow = Overflow::ellipsis;
  WidthBasis widthBasis = WidthBasis::longestLine;

  // The surface's cells come from the context's allocator. OutOfMemory.
  [[nodiscard]] Result<Surface> draw(const DrawContext& context) const noexcept;

  // This text as a widget: drawn by `draw`, without an event handler.
  [[nodiscard]] Widget widget() const noexcept;
};

}  // namespace nimbrel::tui
