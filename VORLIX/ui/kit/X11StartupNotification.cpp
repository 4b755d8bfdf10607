/*
 * Sends a launch's "remove" message over Qt's own xcb connection. Two atoms are looked up first,
 * one for the opening piece and one for the rest, and the message then goes to the root window as
 * a run of 20-byte client messages. Without an X11 connection, an identifier, both atoms or a
 * screen, nothing is sent.
 */
#include "ui/kit/X11StartupNotification.h"

#include <QtGui/QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QtWidgets/QWidget>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

#include "platform/StartupNotification.h"

namespace vorlix::ui {

namespace {

std::optional<xcb_atom_t> internedAtom(xcb_connection_t* connection, std::string_view name) {
  // The 0 lets the server create an atom that does not exist yet, so a missing reply means a
  // failed request and not an unknown name.
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
  // xcb hands over replies allocated with malloc, hence std::free as the deleter.
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
  if (!reply) return std::nullopt;
  return reply->atom;
}

}  // namespace

void endX11StartupNotification(std::string_view startupId, const QWidget& window) {
  const auto* const x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* const connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr || startupId.empty()) return;
  const std::optional<xcb_atom_t> begin = internedAtom(connection, startupInfoBeginAtom);
  const std::optional<xcb_atom_t> more = internedAtom(connection, startupInfoAtom);
  const xcb_screen_t* const screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (!begin || !more || screen == nullptr) return;
  bool first = true;
  for (const std::array<char, 20>& piece : startupInfoPieces(startupRemoveMessage(startupId))) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 8;
    // The pieces share one window id, by which a receiver can tell which of them belong together.
    event.window = static_cast<xcb_window_t>(window.winId());
    // Of three pieces, the first goes out as "begin" and the other two as "more", so their order
    // matters.
    event.type = first ? *begin : *more;
    std::memcpy(event.data.data8, piece.data(), piece.size());
    xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
    first = false;
  }
  // xcb only queues the events; without the flush they could wait in its buffer.
  xcb_flush(connection);
}

}  // namespace vorlix::ui
