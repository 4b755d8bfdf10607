/*
 * Writes the fault line left by a continuation dropped before it resumed its task.
 */
#include "base/Continuation.h"

#include "base/Logger.h"

namespace vorlix::detail {

void logAbandonedContinuation() {
  Logger{"task"}.fault("a continuation went without resuming its task, which now waits for ever");
}

}  // namespace vorlix::detail
