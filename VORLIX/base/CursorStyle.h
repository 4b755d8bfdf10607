#pragma once

// The pointer shapes a terminal surface asks for; the order is the
// numbering.

#include <array>
#include <string_view>

namespace vorlix {

enum class CursorStyle {
  defaultStyle,
  grabIdle,
  grabActive,
  horizontalText,
  verticalText,
  link,
  resizeLeft,
  resizeRight,
  resizeUp,
  resizeDown,
  resizeUpDown,
  resizeLeftRight,
  contextMenu,
  crosshair,
  operationNotAllowed,
};

inline constexpr std::array allCursorStyles = {
    CursorStyle::defaultStyle,    CursorStyle::grabIdle,     CursorStyle::grabActive,   CursorStyle::horizontalText,
    CursorStyle::verticalText,    CursorStyle::link,         CursorStyle::resizeLeft,   CursorStyle::resizeRight,
    CursorStyle::resizeUp,        CursorStyle::resizeDown,   CursorStyle::resizeUpDown, CursorStyle::resizeLeftRight,
    CursorStyle::contextMenu,     CursorStyle::crosshair,    CursorStyle::operationNotAllowed,
};

// "default", "grabIdle", … as the styles are spelt.
std::string_view cursorStyleName(CursorStyle style);

}  // namespace vorlix
