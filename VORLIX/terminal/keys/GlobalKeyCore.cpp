/*
 * Forwards the tap's questions to the core app, asking for its handle anew on each call, and
 * answers with no triggers or false while there is none.
 */
#include "terminal/keys/GlobalKeyCore.h"

#include <algorithm>

namespace vorlix {

std::vector<nimbrel_input_trigger_s> CoreAppGlobalKeys::globalTriggers() const {
  nimbrel_app_t const app = app_();
  if (app == nullptr) return {};
  std::vector<nimbrel_input_trigger_s> triggers(nimbrel_app_global_triggers(app, nullptr, 0));
  // The first call only counts. If the second reports fewer, the list shrinks; if more, the
  // minimum keeps it at the buffer's size.
  triggers.resize(std::min(triggers.size(), nimbrel_app_global_triggers(app, triggers.data(), triggers.size())));
  return triggers;
}

bool CoreAppGlobalKeys::key(const Input::KeyEvent& event) {
  nimbrel_app_t const app = app_();
  return app != nullptr && nimbrel_app_key(app, Input::toCore(event));
}

}  // namespace vorlix
