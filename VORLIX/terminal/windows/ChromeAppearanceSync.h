#pragma once

// Keeps a window's chrome coloured from the last pane settings it was given:
// applies them, remembers them, and applies them again when the window's
// frame gains or loses tabs or the window becomes main. A change that the
// application itself causes while applying is not answered by applying
// again. Main thread.

#include <functional>
#include <optional>
#include <utility>

#include "bridge/DerivedConfig.h"

namespace vorlix {

class ChromeAppearanceSync {
 public:
  using Apply = std::function<void(const DerivedConfig&)>;

  explicit ChromeAppearanceSync(Apply apply) : apply_(std::move(apply)) {}

  void applyAppearance(const DerivedConfig& config);
  // Nothing before the first settings arrive, while applying, or once the
  // window is closing.
  void tabGroupDidChange();
  void becameMain();
  void windowWillClose() { is_closing_ = true; }

  bool isSyncingAppearance() const { return is_syncing_; }
  const std::optional<DerivedConfig>& lastSurfaceConfig() const { return last_surface_config_; }

 private:
  Apply apply_;
  std::optional<DerivedConfig> last_surface_config_;
  bool is_syncing_ = false;
  bool is_closing_ = false;
};

}  // namespace vorlix
