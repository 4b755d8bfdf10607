#pragma once

// A window for the fullscreen styles without a window system: its state is
// fields the test sets, its requests are counted, and the window manager's
// answers are the test's calls.

#include <any>
#include <optional>

#include "base/FullscreenWindow.h"

namespace vorlix::testing {

class FakeFullscreenWindow final : public FullscreenWindow {
 public:
  explicit FakeFullscreenWindow(WindowId id) : id_(id) {}

  WindowId id() const override { return id_; }
  Rect frame() const override { return frame_; }
  void setFrame(const Rect& frame) override { frame_ = frame; }
  std::optional<FullscreenScreen> screen() const override { return screen_; }
  bool canGoFullscreen() const override { return can_go_fullscreen_; }
  bool isNativeFullscreen() const override { return native_; }
  void toggleNativeFullscreen() override { ++native_toggles_; }
  WindowChrome chrome() const override { return chrome_; }
  void setChrome(const WindowChrome& chrome) override { chrome_ = chrome; }
  std::any firstResponder() const override { return responder_; }
  void setFirstResponder(const std::any& responder) override { responder_ = responder; }
  void makeKeyAndOrderFront() override { ++times_made_key_; }

  // The window manager's answers to a toggle.
  void nativeEntered() {
    native_ = true;
    nativeFullscreenEntered.emit();
  }
  void nativeLeft() {
    native_ = false;
    nativeFullscreenLeft.emit();
  }
  // The window is dragged onto `screen`.
  void moveToScreen(std::optional<FullscreenScreen> screen) {
    screen_ = screen;
    screenChanged.emit();
  }

  void setScreen(std::optional<FullscreenScreen> screen) { screen_ = screen; }
  void setCanGoFullscreen(bool can) { can_go_fullscreen_ = can; }
  int nativeToggles() const { return native_toggles_; }
  int timesMadeKey() const { return times_made_key_; }

 private:
  WindowId id_;
  Rect frame_{{100, 80}, {800, 600}};
  std::optional<FullscreenScreen> screen_ =
      FullscreenScreen{.identifier = 1, .geometry = {{0, 0}, {1920, 1080}}, .availableGeometry = {{0, 0}, {1920, 1040}}};
  WindowChrome chrome_;
  std::any responder_;
  bool can_go_fullscreen_ = true;
  bool native_ = false;
  int native_toggles_ = 0;
  int times_made_key_ = 0;
};

}  // namespace vorlix::testing
