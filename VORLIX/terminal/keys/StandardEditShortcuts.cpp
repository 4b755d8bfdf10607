/*
 * Finds the edit action of a key press and offers it to the focused widget. The coordinator calls
 * the monitor's handler, which asks the responder what the key types, looks that up together with
 * the held modifiers, and has the responder perform the action found. The press is swallowed when
 * the responder accepts; in every other case it is returned for later handlers. The monitor's
 * state is a responder pointer, which it does not own, and a flag that it has been registered.
 */
#include "terminal/keys/StandardEditShortcuts.h"

#include <array>

#include "base/TextCase.h"

namespace vorlix {

namespace {

// The platform's command and command-shift, in either spelling.
constexpr KeyModifiers command{.control = true, .shift = true};
constexpr KeyModifiers command_shift{.control = true, .option = true, .shift = true};
constexpr KeyModifiers super{.command = true};
constexpr KeyModifiers super_shift{.option = true, .command = true};

struct Shortcut {
  std::string_view key;
  KeyModifiers modifiers;
  EditAction action;
};

// No two rows share both key and modifiers, so their order does not matter.
constexpr std::array<Shortcut, 10> shortcuts = {{
    {"c", command, EditAction::copy},
    {"v", command, EditAction::paste},
    {"v", command_shift, EditAction::pasteAsPlainText},
    {"x", command, EditAction::cut},
    {"a", command, EditAction::selectAll},
    {"c", super, EditAction::copy},
    {"v", super, EditAction::paste},
    {"v", super_shift, EditAction::pasteAsPlainText},
    {"x", super, EditAction::cut},
    {"a", super, EditAction::selectAll},
}};

// The four that a shortcut shows; the locks and the keypad do not count.
KeyModifiers shortcutModifiers(const KeyModifiers& modifiers) {
  // Caps Lock and the keypad flag keep their defaults here; copied over, they would make the
  // whole-struct comparison with a table row fail.
  return {.control = modifiers.control,
          .option = modifiers.option,
          .shift = modifiers.shift,
          .command = modifiers.command};
}

}  // namespace

std::optional<EditAction> standardEditAction(const KeyModifiers& modifiers,
                                             std::string_view charactersIgnoringModifiers) {
  const std::string key = lowercased(charactersIgnoringModifiers);
  const KeyModifiers held = shortcutModifiers(modifiers);
  for (const Shortcut& shortcut : shortcuts) {
    // Equality, not inclusion: Ctrl+Shift+Super+C holds more than either spelling of copy and
    // matches no row.
    if (shortcut.key == key && shortcut.modifiers == held) return shortcut.action;
  }
  return std::nullopt;
}

StandardEditShortcutsMonitor& StandardEditShortcutsMonitor::shared() {
  static StandardEditShortcutsMonitor monitor;
  return monitor;
}

void StandardEditShortcutsMonitor::registerOnce(KeyDownMonitorCoordinator& coordinator) {
  if (registered_) return;
  registered_ = true;
  // The handler captures this, so the monitor has to outlive the coordinator's calls to it; the
  // shared one is static.
  coordinator.registerHandler(KeyDownMonitorCoordinator::Priority::standardEditShortcuts,
                              [this](KeyDownEvent event) { return handle(std::move(event)); });
}

std::optional<KeyDownEvent> StandardEditShortcutsMonitor::handle(KeyDownEvent event) {
  if (responder_ == nullptr) return event;
  const std::optional<EditAction> action =
      standardEditAction(event.modifiers, responder_->charactersIgnoringModifiers(event));
  // The responder is asked to perform only when an action was found, and its refusal sends the
  // press on.
  if (!action || !responder_->perform(*action)) return event;
  return std::nullopt;
}

}  // namespace vorlix
