#include "bridge/SecureInput.h"

#include "base/MainThread.h"

namespace vorlix {

SecureInput& SecureInput::shared() {
  static SecureInput input;
  return input;
}

void SecureInput::apply() {
  assertMainThread("SecureInput::apply");
  // Nothing to turn on here, whatever is asked.
  enabled.set(false);
}

void SecureInput::removeScoped(const void* pane) {
  if (scoped.erase(pane) != 0) apply();
}

}  // namespace vorlix
