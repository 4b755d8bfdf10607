#pragma once

// The cursor's glyph record and the block cursor's uniforms. The block lies
// under the text, which the shader then draws in the cursor's text colour;
// every other shape lies over the text. A cursor on a wide character covers
// both its cells.

#include <optional>

#include "base/Allocator.h"
#include "config/BoldColor.h"
#include "config/Color.h"
#include "font/SharedGrid.h"
#include "renderer/CellContents.h"
#include "renderer/CursorStyle.h"
#include "renderer/Uniforms.h"
#include "terminal/RenderSnapshot.h"

namespace nimbrel::renderer {

struct CursorSettings {
  std::optional<config::TerminalColor> color{};  // of the cursor itself
  std::optional<config::TerminalColor> text{};   // of the text under a block
  double opacity = 1.0;
  std::optional<config::BoldColor> bold_color{};
  bool focused = true;
};

// Adds the cursor of `snapshot` to its cursor list and, for a block, sets
// cursor_pos, cursor_wide and cursor_color. Nothing when the cursor is not
// in the viewport. The caller empties the cursor lists and clears the
// cursor uniforms first, and calls this only for a cursor to be shown while
// no pre-edit is. Failures are logged and leave the cursor out.
void addCursor(font::SharedGrid& grid, Allocator& allocator, CellContents& contents, Uniforms& uniforms,
               const terminal::RenderSnapshot& snapshot, CursorStyle style, const CursorSettings& settings) noexcept;

}  // namespace nimbrel::renderer
