// The application delegate's key handler of last resort: while no terminal
// window is active (a tool window, the About window), no pane sees the
// keys, so the core's application bindings and the main menu's key
// equivalents take them here.

#include "base/KeyDownMonitorCoordinator.h"
#include "base/Logger.h"
#include "base/TextCase.h"
#include "bridge/Input.h"
#include "platform/XkbTranslator.h"
#include "shell/AppDelegate.h"

namespace vorlix {
namespace {

// The key as the core reads it, with `text` as its text; control and super
// never count as consumed, as for a pane's keys.
Input::KeyEvent coreKeyEvent(const KeyDownEvent& event, std::optional<std::string> text,
                             const XkbTranslator* keymap) {
  const Input::Mods mods = Input::modsFromEventFlags(event.modifiers);
  return Input::KeyEvent{
      .action = Input::Action::press,
      .keycode = event.keycode,
      .text = std::move(text),
      .mods = mods,
      .consumedMods = Input::Mods{mods.rawValue & ~(Input::Mods::ctrl | Input::Mods::super)},
      .unshiftedCodepoint = keymap != nullptr ? std::uint32_t(keymap->translate(event.keycode, {}).unshifted) : 0,
  };
}

// A shifted shortcut is written either with the character shift makes ("+"
// with super and alt) or with the key's own character and shift ("]" with
// shift and super); the key matches it either way. A letter's upper case
// already stands for shift.
bool performMenuKeyEquivalent(MainMenu& menu, const KeyDownEvent& event, const XkbTranslator* keymap) {
  if (keymap == nullptr) return menu.performKeyEquivalent(event.text, event.modifiers);
  const std::string own = keymap->texts(event.keycode, {}).text;
  if (event.modifiers.shift) {
    const std::string shifted = keymap->texts(event.keycode, {.shift = true}).text;
    KeyModifiers unshifted = event.modifiers;
    unshifted.shift = false;
    if (lowercased(shifted) != own && menu.performKeyEquivalent(shifted, unshifted)) return true;
  }
  return menu.performKeyEquivalent(own, event.modifiers);
}

}  // namespace

void AppDelegate::registerLocalKeyHandler() {
  KeyDownMonitorCoordinator::shared().registerHandler(
      KeyDownMonitorCoordinator::Priority::appFallback,
      [delegate = weak_from_this()](KeyDownEvent event) -> std::optional<KeyDownEvent> {
        const std::shared_ptr<AppDelegate> alive = delegate.lock();
        return alive ? alive->handleLocalKeyDown(std::move(event)) : std::optional(std::move(event));
      });
}

std::optional<KeyDownEvent> AppDelegate::handleLocalKeyDown(KeyDownEvent event) {
  if (terminal_window_is_active_ && terminal_window_is_active_()) return event;
  const XkbTranslator* const keymap = keymap_ ? keymap_() : nullptr;
  nimbrel_app_t const app = nimbrel->app.get();
  if (app != nullptr && currentConfig().config() != nullptr) {
    const Input::KeyEvent key = coreKeyEvent(event, event.text, keymap);
    const nimbrel_input_key_s record = Input::toCore(key);
    if (nimbrel_app_key_is_binding(app, record) && nimbrel_app_key(app, record)) return std::nullopt;
  }
  if (performMenuKeyEquivalent(mainMenu(), event, keymap)) return std::nullopt;
  if (app != nullptr && nimbrel_app_key(app, Input::toCore(coreKeyEvent(event, std::nullopt, keymap)))) {
    generalLog.debug("local key event handled event=keycode {} text \"{}\"", event.keycode, event.text);
    return std::nullopt;
  }
  return event;
}

}  // namespace vorlix
