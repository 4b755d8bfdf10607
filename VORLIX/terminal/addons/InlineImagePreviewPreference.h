#pragma once

// Whether panes show inline images, kept in the user defaults (on unless the
// user turned it off). Every change is stored, then announced to the whole
// application so that the configuration of new panes follows it. Main
// thread.

#include <functional>
#include <string_view>
#include <utility>

#include "base/Published.h"

namespace vorlix {

class Defaults;
class NotificationCenter;

class InlineImagePreviewPreference {
 public:
  static constexpr std::string_view enabledKey = "vorlix.inlineImagePreview.enabled";

  // Writes true under the key when it holds nothing yet.
  InlineImagePreviewPreference(Defaults& defaults, NotificationCenter& center);
  InlineImagePreviewPreference(const InlineImagePreviewPreference&) = delete;
  InlineImagePreviewPreference& operator=(const InlineImagePreviewPreference&) = delete;

  // Over the standard defaults and the shared center; made on first use.
  static InlineImagePreviewPreference& shared();

  bool isEnabled() const { return enabled_.get(); }
  // With the value at once and each new one after.
  Connection observeEnabled(std::function<void(const bool&)> observer) { return enabled_.observe(std::move(observer)); }
  void setEnabled(bool enabled);

 private:
  Defaults& defaults_;
  NotificationCenter& center_;
  Published<bool> enabled_;
};

}  // namespace vorlix
