#pragma once

// An appearance service whose desktop the test plays: it says what the
// portal reports and what the palette's window colour is. While it lives it
// is the installed service (the one before it comes back when it goes).

#include "platform/DesktopAppearance.h"

namespace vorlix::testing {

class FakeDesktopAppearance final : public DesktopAppearance {
 public:
  FakeDesktopAppearance() : previous_(DesktopAppearance::installed()) { DesktopAppearance::install(this); }
  ~FakeDesktopAppearance() override { DesktopAppearance::install(previous_); }

  using DesktopAppearance::setColorScheme;
  using DesktopAppearance::setIncreaseContrast;
  using DesktopAppearance::setWindowColor;

 private:
  DesktopAppearance* previous_;
};

}  // namespace vorlix::testing
