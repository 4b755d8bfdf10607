#include "ui/kit/KeyboardLayout.h"

#include "base/Environment.h"
#include "base/MainThread.h"
#include "ui/kit/X11Keymap.h"

namespace vorlix::ui {

namespace {

struct ApplicationKeymap {
  bool loaded = false;
  std::optional<XkbTranslator> translator;
};

ApplicationKeymap& applicationKeymap() {
  static ApplicationKeymap* const keymap = new ApplicationKeymap;
  return *keymap;
}

}  // namespace

std::optional<std::string> KeyboardLayout::id() {
  const XkbTranslator* const keymap = translator();
  if (!keymap) return std::nullopt;
  const std::optional<std::string> layout = keymap->activeLayoutName();
  if (!layout) return std::nullopt;
  return "xkb:" + *layout;
}

XkbTranslator* KeyboardLayout::translator() {
  assertMainThread("KeyboardLayout::translator");
  ApplicationKeymap& keymap = applicationKeymap();
  if (!keymap.loaded) {
    keymap.loaded = true;
    keymap.translator = x11Translator();
    if (keymap.translator) {
      followX11Keyboard();
    } else {
      keymap.translator = XkbTranslator::fromNames(sessionNames());
    }
  }
  return keymap.translator ? &*keymap.translator : nullptr;
}

void KeyboardLayout::useTranslator(std::optional<XkbTranslator> translator) {
  assertMainThread("KeyboardLayout::useTranslator");
  ApplicationKeymap& keymap = applicationKeymap();
  const std::optional<std::string> before = keymap.loaded ? id() : std::nullopt;
  keymap.loaded = true;
  keymap.translator = std::move(translator);
  if (id() != before) changed().emit();
}

void KeyboardLayout::useGroup(std::uint32_t group) {
  XkbTranslator* const keymap = translator();
  if (!keymap || keymap->activeGroup() == group) return;
  const std::optional<std::string> before = id();
  keymap->setActiveGroup(group);
  if (id() != before) changed().emit();
}

Signal<>& KeyboardLayout::changed() {
  static Signal<>* const signal = new Signal<>;
  return *signal;
}

XkbLayoutNames KeyboardLayout::sessionNames() {
  if (std::optional<XkbLayoutNames> names = x11RulesNames()) return *names;
  return sessionLayoutNames(Environment::process());
}

}  // namespace vorlix::ui
