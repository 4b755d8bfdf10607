/*
 * Hands out the installed preset or a fallback over the standard defaults, and writes the
 * fallback's pinned id only when it is saved.
 */
#include "terminal/agents/PinnedPromptPreset.h"

namespace vorlix {
namespace {

PinnedPromptPreset* installed_preset = nullptr;

}  // namespace

void DefaultsPinnedPromptPreset::savePinnedPromptId() {
  if (pinned_) {
    defaults_->set(defaultsKey, DefaultsValue(pinned_->string()));
  } else {
    defaults_->remove(defaultsKey);
  }
}

PinnedPromptPreset& PinnedPromptPreset::shared() {
  if (installed_preset != nullptr) return *installed_preset;
  // Made on first need and never deleted; it keeps its id in memory while another preset is
  // installed.
  static DefaultsPinnedPromptPreset* const standIn = new DefaultsPinnedPromptPreset(Defaults::standard());
  return *standIn;
}

void PinnedPromptPreset::install(PinnedPromptPreset* preset) { installed_preset = preset; }

}  // namespace vorlix
