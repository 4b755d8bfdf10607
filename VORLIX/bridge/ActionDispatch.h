#pragma once

// The core's action callback: every runtime action the core sends reaches
// its handler here, most of them as a notification of ActionNames.h posted
// synchronously with the pane as sender (none for the app-wide ones). Raw
// values in user info (split direction, goto-tab value, inspector mode,
// renderer health) are the payload's std::int32_t. The answer tells the core
// whether the application handled the action; false leaves it to the core's
// own fallback. Main thread, inside the core's tick.

#include <nimbrel/nimbrel.h>

namespace vorlix {

bool dispatchAction(nimbrel_app_t app, nimbrel_target_s target, nimbrel_action_s action);

}  // namespace vorlix
