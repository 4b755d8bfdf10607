#pragma once

// The standard edit shortcuts' responder in the interface: the widget with
// the keyboard focus, when it is a line edit, a rich or a plain text edit.
// Read-only text takes only copying and selecting. A key's characters
// ignoring its modifiers are those of the Qt key it carries, which the
// keyboard layout has already chosen.

#include "terminal/keys/StandardEditShortcuts.h"

namespace vorlix::ui {

class FocusedEditResponder final : public EditResponder {
 public:
  std::string charactersIgnoringModifiers(const KeyDownEvent& event) const override;
  bool perform(EditAction action) override;
};

}  // namespace vorlix::ui
