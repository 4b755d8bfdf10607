/*
 * Grabs keys on the X root window and turns the native events Qt passes through into handler
 * calls. Grabs go out as checked requests, so that refused keys can be handed back through the
 * queue. The event filter takes presses and releases reported on the root window, works out
 * repeats from the keys held and the last release, and posts a notice when the keyboard mapping
 * changes. Without an X11 connection no filter is installed and each key asked for is refused.
 */
#include "ui/platform/X11KeyGrabber.h"

#include <QtCore/QByteArray>
#include <QtGui/QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
// xcb's XKB header names a field `explicit`, which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include "base/Logger.h"
#include "base/MainThread.h"

namespace vorlix::ui {

namespace {

constexpr Logger log{"GlobalEventTap"};
// X11's BadAccess: another client holds the grab.
constexpr std::uint8_t bad_access = 10;
constexpr std::uint16_t num_lock = XCB_MOD_MASK_2;
// X matches a grab's modifiers exactly, so each lock state needs a grab of its own. Control with
// Shift is mask 5, grabbed as 5, 7, 21 and 23.
constexpr std::array<std::uint16_t, 4> lock_variants = {0, XCB_MOD_MASK_LOCK, num_lock, XCB_MOD_MASK_LOCK | num_lock};

// Caps Lock is left out here because `lock_variants` adds it to each grab.
std::uint16_t modifierMask(const KeyModifiers& modifiers) {
  const std::pair<bool, std::uint16_t> bits[] = {
      {modifiers.shift, XCB_MOD_MASK_SHIFT},
      {modifiers.control, XCB_MOD_MASK_CONTROL},
      {modifiers.option, XCB_MOD_MASK_1},
      {modifiers.command, XCB_MOD_MASK_4},
  };
  std::uint16_t mask = 0;
  for (const auto& [held, bit] : bits) {
    if (held) mask |= bit;
  }
  return mask;
}

// Goes the other way from modifierMask for an event's state. Num Lock and the pointer button bits
// are dropped, while Caps Lock is kept as a flag of its own.
KeyModifiers keyModifiers(std::uint16_t state) {
  return {.control = (state & XCB_MOD_MASK_CONTROL) != 0,
          .option = (state & XCB_MOD_MASK_1) != 0,
          .shift = (state & XCB_MOD_MASK_SHIFT) != 0,
          .command = (state & XCB_MOD_MASK_4) != 0,
          .capsLock = (state & XCB_MOD_MASK_LOCK) != 0};
}

// Null on any platform plugin but xcb, or once the application object is gone, so callers ask
// again each time instead of keeping the pointer.
xcb_connection_t* x11Connection() {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return nullptr;
  const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

}  // namespace

X11KeyGrabber::X11KeyGrabber(MainQueue& queue)
    : queue_(queue), self_(std::make_shared<X11KeyGrabber*>(this)) {
  assertMainThread("X11KeyGrabber");
  xcb_connection_t* const connection = x11Connection();
  if (connection == nullptr) return;
  available_ = true;
  root_ = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  // Qt has set XKB up on its connection and selected its notifications.
  const xcb_query_extension_reply_t* const xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
  if (xkb != nullptr && xkb->present) xkb_event_ = xkb->first_event;
  qApp->installNativeEventFilter(this);
}

X11KeyGrabber::~X11KeyGrabber() {
  if (!available_) return;
  if (qApp) qApp->removeNativeEventFilter(this);
  // A copy is passed because ungrab erases from `grabbed_` while it walks its argument.
  ungrab(std::vector<KeyGrab>(grabbed_));
}

void X11KeyGrabber::grab(std::vector<KeyGrab> keys, std::function<void(std::vector<KeyGrab>)> done) {
  std::vector<KeyGrab> refused;
  for (const KeyGrab& key : keys) {
    if (!grabOne(key)) refused.push_back(key);
  }
  // The answer is posted even when nothing was refused, so `done` never runs inside this call. It
  // is dropped if the grabber is destroyed first.
  queue_.post([self = std::weak_ptr(self_), done = std::move(done), refused = std::move(refused)]() mutable {
    if (self.lock()) done(std::move(refused));
  });
}

bool X11KeyGrabber::grabOne(const KeyGrab& key) {
  xcb_connection_t* const connection = x11Connection();
  // X keycodes fit in one byte; without this check the cast below would turn 256 + 38 into key 38.
  if (connection == nullptr || key.keycode > 255) return false;
  const std::uint16_t modifiers = modifierMask(key.modifiers);
  // All four requests are sent before any reply is awaited, which spares a round trip for each.
  std::array<xcb_void_cookie_t, lock_variants.size()> cookies{};
  for (std::size_t i = 0; i < lock_variants.size(); ++i) {
    cookies[i] = xcb_grab_key_checked(connection, 1, root_, modifiers | lock_variants[i],
                                      static_cast<xcb_keycode_t>(key.keycode), XCB_GRAB_MODE_ASYNC,
                                      XCB_GRAB_MODE_ASYNC);
  }
  bool all = true;
  // The loop goes on past a failure, so that each request's error is collected and freed.
  for (const xcb_void_cookie_t cookie : cookies) {
    const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(connection, cookie),
                                                                          &std::free);
    if (!error) continue;
    all = false;
    // A key held by another client is an ordinary refusal and is not logged; it still counts as
    // failed.
    if (error->error_code != bad_access) {
      log.error("grabbing keycode {} failed with X error {}", key.keycode, error->error_code);
    }
  }
  if (!all) {
    // Some variants may have succeeded; keeping them would grab the key under some lock states
    // only.
    ungrabOne(key);
    return false;
  }
  // Grabbing the same key again leaves a single entry.
  if (std::ranges::find(grabbed_, key) == grabbed_.end()) grabbed_.push_back(key);
  return true;
}

void X11KeyGrabber::ungrab(const std::vector<KeyGrab>& keys) {
  for (const KeyGrab& key : keys) {
    ungrabOne(key);
    std::erase(grabbed_, key);
  }
  // Ungrab requests only sit in xcb's buffer until it is flushed.
  if (xcb_connection_t* const connection = x11Connection()) xcb_flush(connection);
}

void X11KeyGrabber::ungrabOne(const KeyGrab& key) {
  xcb_connection_t* const connection = x11Connection();
  if (connection == nullptr || key.keycode > 255) return;
  const std::uint16_t modifiers = modifierMask(key.modifiers);
  for (const std::uint16_t variant : lock_variants) {
    xcb_ungrab_key(connection, static_cast<xcb_keycode_t>(key.keycode), root_, modifiers | variant);
  }
}

bool X11KeyGrabber::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit only marks events sent by another client with SendEvent.
  const std::uint8_t type = event->response_type & 0x7f;
  switch (type) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
      // Keys reported to the application's own windows are theirs.
      const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
      if (key->event != root_) return false;
      if (type == XCB_KEY_PRESS) {
        keyPressed(key->detail, key->state, key->time);
      } else {
        keyReleased(key->detail, key->time);
      }
      // True ends the event's handling here, so Qt does not see it.
      return true;
    }
    case XCB_MAPPING_NOTIFY:
      if (reinterpret_cast<const xcb_mapping_notify_event_t*>(event)->request == XCB_MAPPING_KEYBOARD) keymapChanged();
      // False lets Qt handle the mapping change as well.
      return false;
    default:
      // XKB's events share their second byte, the kind of notification.
      if (xkb_event_ && type == *xkb_event_ &&
          (event->pad0 == XCB_XKB_NEW_KEYBOARD_NOTIFY || event->pad0 == XCB_XKB_MAP_NOTIFY)) {
        keymapChanged();
      }
      return false;
  }
}

void X11KeyGrabber::keyPressed(std::uint32_t keycode, std::uint16_t state, std::uint32_t time) {
  const bool held = std::ranges::find(down_, keycode) != down_.end();
  // After a release of key 38 at time 5000, a press of 38 at 5000 is a repeat, while one at 5090
  // is a new press. A press with no release in between is caught by `held`.
  const bool repeat = held || (keycode == released_keycode_ && time == released_time_);
  if (!held) down_.push_back(keycode);
  if (handlers_.keyPressed) {
    handlers_.keyPressed({.keycode = keycode, .modifiers = keyModifiers(state), .isRepeat = repeat});
  }
}

void X11KeyGrabber::keyReleased(std::uint32_t keycode, std::uint32_t time) {
  std::erase(down_, keycode);
  released_keycode_ = keycode;
  released_time_ = time;
}

// After every filter of the event ran, the application keymap among them.
void X11KeyGrabber::keymapChanged() {
  queue_.post([self = std::weak_ptr(self_)] {
    const auto alive = self.lock();
    if (alive && (*alive)->handlers_.keymapChanged) (*alive)->handlers_.keymapChanged();
  });
}

}  // namespace vorlix::ui
