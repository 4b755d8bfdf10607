#pragma once

// Fullscreen without the window manager: the window leaves its tab group for
// a frameless top-level of its own that covers its screen on the current
// workspace, with the Dock (and, as the style says, the menu bar) auto-hidden
// through the shared presentation options. Exit puts everything back. Linux
// has no global menu bar and no notch, so the three styles cover the same
// area and differ only in whether the window's own menu bar stays shown.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/FullscreenStyle.h"

namespace vorlix {

class NonNativeFullscreen : public FullscreenBase {
 public:
  struct Properties {
    bool hideMenu;
    bool paddedNotch;
  };

  // What entering changed, to be put back; present exactly while in.
  struct SavedState {
    std::optional<std::uint32_t> screenID;
    TabGroup* tabGroup = nullptr;
    // Expires with the group, which goes away with its frame.
    std::weak_ptr<const TabGroup> tabGroupAlive;
    std::optional<std::size_t> tabGroupIndex;
    Rect contentFrame;
    WindowChrome chrome;
    // Whether panels took room on the screen.
    bool dock = false;
    // Whether this style may hide the menu bar: always, since no Linux
    // workspace keeps it.
    bool menu = true;
  };

  explicit NonNativeFullscreen(std::shared_ptr<FullscreenWindow> window);
  ~NonNativeFullscreen() override = default;

  FullscreenMode fullscreenMode() const override { return FullscreenMode::nonNative; }
  virtual Properties properties() const { return {.hideMenu = true, .paddedNotch = false}; }
  bool isFullscreen() const override { return saved_.has_value(); }
  bool supportsTabs() const override { return false; }
  void enter() override;
  void exit() override;

  // The frame the window takes on `screen`: its whole geometry, as there is
  // no menu bar or notch band to leave out.
  virtual Rect fullscreenFrame(const FullscreenScreen& screen) const;

  const std::optional<SavedState>& savedState() const { return saved_; }

 protected:
  virtual void windowDidChangeScreen();

 private:
  // The half of enter that waits one turn of the main queue.
  void finishEntering(const FullscreenScreen& screen, const std::any& responder);

  std::optional<SavedState> saved_;
  // Alive from enter until exit, so that a late second half of enter finds
  // the window already out and leaves it alone.
  std::shared_ptr<const bool> entering_;
  Connection closing_;
  Connection screen_changes_;
};

class NonNativeFullscreenVisibleMenu final : public NonNativeFullscreen {
 public:
  using NonNativeFullscreen::NonNativeFullscreen;

  FullscreenMode fullscreenMode() const override { return FullscreenMode::nonNativeVisibleMenu; }
  Properties properties() const override { return {.hideMenu = false, .paddedNotch = false}; }
};

class NonNativeFullscreenPaddedNotch final : public NonNativeFullscreen {
 public:
  using NonNativeFullscreen::NonNativeFullscreen;

  FullscreenMode fullscreenMode() const override { return FullscreenMode::nonNativePaddedNotch; }
  Properties properties() const override { return {.hideMenu = true, .paddedNotch = true}; }
};

}  // namespace vorlix
