#include "terminal/addons/InlineImagePreviewPreference.h"

#include <string>

#include "base/AppEvent.h"
#include "base/Defaults.h"
#include "base/NotificationCenter.h"

namespace vorlix {

InlineImagePreviewPreference::InlineImagePreviewPreference(Defaults& defaults, NotificationCenter& center)
    : defaults_(defaults), center_(center) {
  if (!defaults_.object(enabledKey)) defaults_.set(std::string(enabledKey), DefaultsValue(true));
  enabled_.set(defaults_.boolValue(enabledKey));
}

InlineImagePreviewPreference& InlineImagePreviewPreference::shared() {
  static auto* preference = new InlineImagePreviewPreference(Defaults::standard(), NotificationCenter::shared());
  return *preference;
}

void InlineImagePreviewPreference::setEnabled(bool enabled) {
  if (enabled == enabled_.get()) return;
  enabled_.set(enabled);
  defaults_.set(std::string(enabledKey), DefaultsValue(enabled));
  center_.post(rawValue(AppEvent::vorlixInlineImagePreviewChanged));
}

}  // namespace vorlix
