#include "ui/kit/KeyboardLayout.h"

#include <QtGui/QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

#include "base/Environment.h"
#include "base/MainThread.h"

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

std::optional<XkbLayoutNames> x11RulesNames() {
  const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* const connection = x11 ? x11->connection() : nullptr;
  if (!connection) return std::nullopt;
  constexpr std::string_view atomName = "_XKB_RULES_NAMES";
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(connection,
                            xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(atomName.size()), atomName.data()),
                            nullptr),
      &std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE) return std::nullopt;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  // Five short names; 1,024 four-byte units is far past any real list.
  const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
      xcb_get_property_reply(connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_STRING, 0, 1024),
                             nullptr),
      &std::free);
  if (!property || property->format != 8) return std::nullopt;
  const std::string_view bytes(static_cast<const char*>(xcb_get_property_value(property.get())),
                               static_cast<std::size_t>(xcb_get_property_value_length(property.get())));
  return layoutNamesFromRulesProperty(bytes);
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
    keymap.translator = XkbTranslator::fromNames(sessionNames());
  }
  return keymap.translator ? &*keymap.translator : nullptr;
}

void KeyboardLayout::useTranslator(std::optional<XkbTranslator> translator) {
  assertMainThread("KeyboardLayout::useTranslator");
  ApplicationKeymap& keymap = applicationKeymap();
  keymap.loaded = true;
  keymap.translator = std::move(translator);
}

XkbLayoutNames KeyboardLayout::sessionNames() {
  if (std::optional<XkbLayoutNames> names = x11RulesNames()) return *names;
  return sessionLayoutNames(Environment::process());
}

}  // namespace vorlix::ui
