/*
 * Holds one text scale, read from the defaults when constructed and stored again on each change,
 * with willChange emitted before the value moves.
 */
#include "shell/prefs/ChatTypography.h"

#include <algorithm>
#include <string>

#include "base/Defaults.h"

namespace vorlix {

namespace {

double clampedScale(double scale) {
  return std::min(std::max(scale, ChatTypography::minimumScale), ChatTypography::maximumScale);
}

}  // namespace

ChatTypography::ChatTypography(Defaults& defaults) : defaults_(defaults) {
  // A reading of zero or less counts as no choice and gives 1.0.
  const double stored = defaults_.doubleValue(scaleKey);
  scale_ = stored > 0 ? clampedScale(stored) : 1.0;
}

ChatTypography& ChatTypography::shared() {
  static auto* typography = new ChatTypography(Defaults::standard());
  return *typography;
}

void ChatTypography::setScale(double scale) {
  willChange.emit();
  scale_ = scale;
  saveScale();
}

void ChatTypography::increase() { setScale(clampedScale(scale_ + 0.1)); }

void ChatTypography::decrease() { setScale(clampedScale(scale_ - 0.1)); }

void ChatTypography::saveScale() {
  const double clamped = clampedScale(scale_);
  // An out-of-range value goes through setScale again, clamped, and that second pass stores it.
  // willChange is thus emitted twice.
  if (clamped != scale_) {
    setScale(clamped);
    return;
  }
  defaults_.set(std::string(scaleKey), DefaultsValue(scale_));
}

}  // namespace vorlix
