#include "terminal/windows/ChromeAppearanceSync.h"

namespace vorlix {

void ChromeAppearanceSync::applyAppearance(const DerivedConfig& config) {
  is_syncing_ = true;
  // A copy: `config` may be the stored one, replaced below.
  const DerivedConfig applied = config;
  if (apply_) apply_(applied);
  last_surface_config_ = applied;
  is_syncing_ = false;
}

void ChromeAppearanceSync::tabGroupDidChange() {
  if (is_closing_ || is_syncing_ || !last_surface_config_) return;
  applyAppearance(*last_surface_config_);
}

void ChromeAppearanceSync::becameMain() {
  if (last_surface_config_) applyAppearance(*last_surface_config_);
}

}  // namespace vorlix
