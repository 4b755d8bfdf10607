/*
 * cancel() sets the flag under the lock, then passes the request on after releasing it.
 */
#include "agent/tools/AgentBashRunner.h"

namespace vorlix {

void AgentBashRunner::Handle::cancel() {
  {
    const std::lock_guard hold(lock_);
    cancelled_ = true;
  }
  process_cancel_->cancel();
}

bool AgentBashRunner::Handle::isCancelled() const {
  const std::lock_guard hold(lock_);
  return cancelled_;
}

}  // namespace vorlix
