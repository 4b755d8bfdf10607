#pragma once

// The five standard edit shortcuts, sent to the focused text field or web
// view of the application's windows. The command modifier is Ctrl+Shift
// (Super also, as configurations may write it): Ctrl+Shift+C copies,
// Ctrl+Shift+V pastes, Ctrl+Shift+Alt+V pastes as plain text, Ctrl+Shift+X
// cuts and Ctrl+Shift+A selects all. Anything else, and every key while the
// focus is elsewhere (a terminal pane), goes on as it came.
//
//   StandardEditShortcutsMonitor::shared().useResponder(&responder);  // the interface's
//   StandardEditShortcutsMonitor::shared().registerOnce(KeyDownMonitorCoordinator::shared());

#include <optional>
#include <string>
#include <string_view>

#include "base/KeyDownEvent.h"
#include "base/KeyDownMonitorCoordinator.h"
#include "base/KeyModifiers.h"

namespace vorlix {

enum class EditAction { copy, paste, pasteAsPlainText, cut, selectAll };

// The action of a key press: its modifiers among control, option, shift
// and command, and the character its key types ignoring them. Nothing for
// any other press.
std::optional<EditAction> standardEditAction(const KeyModifiers& modifiers, std::string_view charactersIgnoringModifiers);

// Where the actions go: the focused widget, as the interface knows it.
class EditResponder {
 public:
  virtual ~EditResponder() = default;

  // What the press's key types ignoring its modifiers (lower-cased or not).
  virtual std::string charactersIgnoringModifiers(const KeyDownEvent& event) const = 0;
  // True when the focused text field or web view took the action.
  virtual bool perform(EditAction action) = 0;
};

class StandardEditShortcutsMonitor {
 public:
  static StandardEditShortcutsMonitor& shared();

  // None: every press goes on.
  void useResponder(EditResponder* responder) { responder_ = responder; }
  // Registers `handle` at the standard edit shortcuts' priority, unless it
  // is registered already.
  void registerOnce(KeyDownMonitorCoordinator& coordinator);
  bool registered() const { return registered_; }

  // Nothing when the responder took the press's action.
  std::optional<KeyDownEvent> handle(KeyDownEvent event);

 private:
  EditResponder* responder_ = nullptr;
  bool registered_ = false;
};

}  // namespace vorlix
