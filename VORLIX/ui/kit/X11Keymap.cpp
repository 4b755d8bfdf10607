#include "ui/kit/X11Keymap.h"

#include <QtCore/QAbstractNativeEventFilter>
#include <QtGui/QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
// xcb's XKB header names a field `explicit`, which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include "base/MainThread.h"
#include "ui/kit/KeyboardLayout.h"

namespace vorlix::ui {

namespace {

xcb_connection_t* qtConnection() {
  const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// The first event code of XKB on the connection; nothing without it.
std::optional<std::uint8_t> xkbFirstEvent(xcb_connection_t* connection) {
  std::uint8_t firstEvent = 0;
  if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                   XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &firstEvent, nullptr)) {
    return std::nullopt;
  }
  return firstEvent;
}

// Qt selects XKB's state, map and new-keyboard notifications for its own
// keymap; they reach every native event filter of its connection.
class X11KeyboardFilter final : public QAbstractNativeEventFilter {
 public:
  explicit X11KeyboardFilter(std::uint8_t firstEvent) : first_event_(firstEvent) {}

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // A client that changes the core mapping (xdotool typing a character
    // no key has) is told of by the core protocol.
    if ((event->response_type & 0x7f) == XCB_MAPPING_NOTIFY) {
      if (reinterpret_cast<const xcb_mapping_notify_event_t*>(event)->request == XCB_MAPPING_KEYBOARD) {
        KeyboardLayout::useTranslator(x11Translator());
      }
      return false;
    }
    if ((event->response_type & 0x7f) != first_event_) return false;
    // XKB's events share their second byte, the kind of notification.
    switch (event->pad0) {
      case XCB_XKB_STATE_NOTIFY:
        KeyboardLayout::useGroup(reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event)->group);
        break;
      case XCB_XKB_NEW_KEYBOARD_NOTIFY:
      case XCB_XKB_MAP_NOTIFY:
        KeyboardLayout::useTranslator(x11Translator());
        break;
      default:
        break;
    }
    return false;
  }

 private:
  std::uint8_t first_event_;
};

}  // namespace

std::optional<XkbLayoutNames> x11RulesNames() {
  xcb_connection_t* const connection = qtConnection();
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

std::optional<XkbTranslator> x11Translator() {
  xcb_connection_t* const connection = qtConnection();
  if (!connection || !xkbFirstEvent(connection)) return std::nullopt;
  const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
  if (device < 0) return std::nullopt;
  const std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                            &xkb_context_unref);
  if (!context) return std::nullopt;
  const std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
      xkb_x11_keymap_new_from_device(context.get(), connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS),
      &xkb_keymap_unref);
  std::optional<XkbTranslator> translator =
      XkbTranslator::fromKeymap(keymap.get(), x11RulesNames().value_or(XkbLayoutNames{}));
  const std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> state(
      keymap ? xkb_x11_state_new_from_device(keymap.get(), connection, device) : nullptr, &xkb_state_unref);
  if (translator && state) translator->setActiveGroup(xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE));
  return translator;
}

void followX11Keyboard() {
  assertMainThread("followX11Keyboard");
  static bool following = false;
  if (following) return;
  xcb_connection_t* const connection = qtConnection();
  const std::optional<std::uint8_t> firstEvent = connection ? xkbFirstEvent(connection) : std::nullopt;
  if (!firstEvent) return;
  following = true;
  // Qt's connection has one XKB; the filter outlives the application,
  // which drops it when it goes.
  static X11KeyboardFilter filter(*firstEvent);
  qApp->installNativeEventFilter(&filter);
}

}  // namespace vorlix::ui
