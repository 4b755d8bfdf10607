#pragma once

// The window manager's own fullscreen of the whole frame, tabs included.

#include <memory>

#include "base/FullscreenStyle.h"

namespace vorlix {

class NativeFullscreen final : public FullscreenBase {
 public:
  // Null for a window that cannot go fullscreen.
  static std::unique_ptr<NativeFullscreen> make(std::shared_ptr<FullscreenWindow> window);

  FullscreenMode fullscreenMode() const override { return FullscreenMode::native; }
  bool isFullscreen() const override { return window().isNativeFullscreen(); }
  bool supportsTabs() const override { return true; }
  void enter() override;
  void exit() override;

 private:
  using FullscreenBase::FullscreenBase;
};

}  // namespace vorlix
