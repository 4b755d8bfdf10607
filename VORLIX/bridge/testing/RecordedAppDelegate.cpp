/*
 * Appends one text per request to calls, in the order they arrive. Modes are written as their
 * number and flags as 1 or 0, so tests can compare plain strings.
 */
#include "bridge/testing/RecordedAppDelegate.h"

#include <fmt/core.h>

namespace vorlix::testing {

void RecordedAppDelegate::toggleQuickTerminal(App& app) {
  calls.emplace_back("toggleQuickTerminal");
  // Keeps the address only, which does not keep the app alive.
  sender = &app;
}

void RecordedAppDelegate::toggleVisibility(App& app) {
  calls.emplace_back("toggleVisibility");
  sender = &app;
}

void RecordedAppDelegate::setSecureInput(SecureInputMode mode) {
  calls.push_back(fmt::format("setSecureInput {}", static_cast<int>(mode)));
}

void RecordedAppDelegate::syncFloatOnTopMenu(bool windowFloats) {
  calls.push_back(fmt::format("syncFloatOnTopMenu {}", windowFloats ? 1 : 0));
}

}  // namespace vorlix::testing
