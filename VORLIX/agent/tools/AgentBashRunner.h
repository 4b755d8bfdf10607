#pragma once

// What the caller of a tool holds to stop the shell command the tool
// started. Any thread.

#include <memory>
#include <mutex>

#include "base/process/ProcessRunner.h"

namespace vorlix {

struct AgentBashRunner {
  class Handle {
   public:
    // Marks it cancelled and ends the process attached to it, if any; a
    // process attached later ends as it starts.
    void cancel();
    bool isCancelled() const;
    // What the shell tool hands to its process run.
    const std::shared_ptr<ProcessRunner::CancelHandle>& processCancel() const { return process_cancel_; }

   private:
    mutable std::mutex lock_;
    bool cancelled_ = false;
    const std::shared_ptr<ProcessRunner::CancelHandle> process_cancel_ =
        std::make_shared<ProcessRunner::CancelHandle>();
  };
};

}  // namespace vorlix
