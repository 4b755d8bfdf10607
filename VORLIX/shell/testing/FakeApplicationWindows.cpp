/*
 * Counts each opened terminal window and, given an undo manager, notes whether it was registering.
 */
#include "shell/testing/FakeApplicationWindows.h"

namespace vorlix::testing {

void FakeApplicationWindows::openTerminalWindow() {
  calls.push_back("open");
  ++terminals;
  if (undo != nullptr) undo_registration_while_opening.push_back(undo->isUndoRegistrationEnabled());
}

}  // namespace vorlix::testing
