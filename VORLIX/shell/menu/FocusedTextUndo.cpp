/*
 * Keeps one process-wide look-up, empty until installed, and runs it anew on each request; an
 * empty one gives null.
 */
#include "shell/menu/FocusedTextUndo.h"

#include <utility>

namespace vorlix {
namespace {

FocusedTextUndo& installed_lookup() {
  static FocusedTextUndo lookup;
  return lookup;
}

}  // namespace

void installFocusedTextUndo(FocusedTextUndo lookup) { installed_lookup() = std::move(lookup); }

TextUndoTarget* focusedTextUndo() {
  const FocusedTextUndo& lookup = installed_lookup();
  return lookup ? lookup() : nullptr;
}

}  // namespace vorlix
