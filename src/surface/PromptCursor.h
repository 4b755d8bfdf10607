#pragma once

// Whether the shell is waiting at a prompt: the primary screen's cursor is on
// a marked prompt row, or writes prompt or input. Under the renderer-state
// lock.

#include "terminal/Terminal.h"

namespace nimbrel::surface {

inline bool cursorAtPrompt(const terminal::Terminal& terminal) noexcept {
  if (terminal.screens.active_key == terminal::ScreenKey::alternate) return false;
  const terminal::Screen::Cursor& cursor = terminal.screen().cursor;
  return cursor.page_row->semanticPrompt() != terminal::Row::SemanticPrompt::none || cursor.semantic_content != 0;
}

}  // namespace nimbrel::surface
