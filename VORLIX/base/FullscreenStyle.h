#pragma once

// A fullscreen style: one way for one window to go fullscreen and back.
// The window controllers keep one per window, make themselves its delegate
// and call enter or exit as isFullscreen says. Main thread.

#include <memory>
#include <string_view>

#include "base/Connection.h"
#include "base/FullscreenMode.h"
#include "base/FullscreenWindow.h"

namespace vorlix {

// Posted on the shared NotificationCenter with the style as sender.
inline constexpr std::string_view fullscreenDidEnterNotice = "com.tobrennik.fullscreenDidEnter";
inline constexpr std::string_view fullscreenDidExitNotice = "com.tobrennik.fullscreenDidExit";

class FullscreenDelegate {
 public:
  virtual ~FullscreenDelegate() = default;
  // After every completed entry or exit.
  virtual void fullscreenDidChange() = 0;
};

class FullscreenStyle {
 public:
  virtual ~FullscreenStyle() = default;

  virtual std::weak_ptr<FullscreenDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<FullscreenDelegate> delegate) = 0;
  virtual FullscreenMode fullscreenMode() const = 0;
  virtual bool isFullscreen() const = 0;
  // Whether the window may open tabs while fullscreen.
  virtual bool supportsTabs() const = 0;
  // Each does nothing when the style cannot act (already in, already out,
  // no screen).
  virtual void enter() = 0;
  virtual void exit() = 0;
};

// What every style shares: its window, its delegate, and the notices of the
// window manager's fullscreen.
class FullscreenBase : public FullscreenStyle {
 public:
  ~FullscreenBase() override = default;
  FullscreenBase(const FullscreenBase&) = delete;
  FullscreenBase& operator=(const FullscreenBase&) = delete;

  std::weak_ptr<FullscreenDelegate> delegate() const override { return delegate_; }
  void setDelegate(std::weak_ptr<FullscreenDelegate> delegate) override { delegate_ = std::move(delegate); }

  FullscreenWindow& window() const { return *window_; }

 protected:
  explicit FullscreenBase(std::shared_ptr<FullscreenWindow> window);

  // The window manager has put the window into fullscreen, or taken it out.
  virtual void didEnterFullscreen();
  virtual void didExitFullscreen();

  // Posts `notice` with this style as sender, then tells the delegate.
  void announce(std::string_view notice);

 private:
  std::shared_ptr<FullscreenWindow> window_;
  std::weak_ptr<FullscreenDelegate> delegate_;
  Connection entered_;
  Connection left_;
};

}  // namespace vorlix
