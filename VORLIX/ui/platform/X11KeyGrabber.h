#pragma once

// Keys grabbed on the X server's root window, on the connection Qt opened.
// Each key is grabbed under its modifiers with every combination of Caps
// Lock and Num Lock, so that the locks never hide it. With owner events,
// a grabbed key pressed in one of the application's own windows reaches
// that window as ordinary input; pressed elsewhere, it is reported on the
// root window, where this grabber takes it. Unavailable without X11 (on
// Wayland or offscreen). Main thread, once the QApplication exists.

#include <QtCore/QAbstractNativeEventFilter>
#include <cstdint>
#include <optional>

#include "base/MainQueue.h"
#include "platform/GlobalKeyGrabber.h"

namespace vorlix::ui {

class X11KeyGrabber final : public GlobalKeyGrabber, private QAbstractNativeEventFilter {
 public:
  explicit X11KeyGrabber(MainQueue& queue);
  // Lets go of every grab.
  ~X11KeyGrabber() override;
  X11KeyGrabber(const X11KeyGrabber&) = delete;
  X11KeyGrabber& operator=(const X11KeyGrabber&) = delete;

  bool isAvailable() const override { return available_; }
  void setHandlers(Handlers handlers) override { handlers_ = std::move(handlers); }
  void grab(std::vector<KeyGrab> keys, std::function<void(std::vector<KeyGrab>)> done) override;
  void ungrab(const std::vector<KeyGrab>& keys) override;

 private:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  // Whether the key grabbed under every lock combination; one that failed
  // is let go of under all.
  bool grabOne(const KeyGrab& key);
  void ungrabOne(const KeyGrab& key);
  void keyPressed(std::uint32_t keycode, std::uint16_t state, std::uint32_t time);
  void keyReleased(std::uint32_t keycode, std::uint32_t time);
  void keymapChanged();

  MainQueue& queue_;
  // Qt's connection is the X server's.
  bool available_ = false;
  std::uint32_t root_ = 0;
  // XKB's first event code; none without the extension.
  std::optional<std::uint8_t> xkb_event_;
  Handlers handlers_;
  std::vector<KeyGrab> grabbed_;
  // The keys held down, whose next press is a repeat.
  std::vector<std::uint32_t> down_;
  // The last release: a press of the same key at the same time is a
  // repeat, where the server reports repeats as release and press.
  std::uint32_t released_keycode_ = 0;
  std::uint32_t released_time_ = 0;
  // Held weakly by the answers posted to the queue.
  std::shared_ptr<X11KeyGrabber*> self_;
};

}  // namespace vorlix::ui
