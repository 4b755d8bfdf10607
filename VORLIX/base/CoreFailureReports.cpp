#include "base/CoreFailureReports.h"

#include <memory>
#include <mutex>
#include <utility>

namespace vorlix::CoreFailureReports {
namespace {

struct HandlerSlot {
  std::mutex mutex;
  // Shared, so that a report keeps its handler alive past a replacement.
  std::shared_ptr<const Handler> handler;
};

// Never destroyed: code may report while the process exits.
HandlerSlot& slot() {
  static HandlerSlot* const shared = new HandlerSlot;
  return *shared;
}

}  // namespace

void setHandler(Handler handler) {
  std::shared_ptr<const Handler> installed = handler ? std::make_shared<const Handler>(std::move(handler)) : nullptr;
  HandlerSlot& shared = slot();
  const std::lock_guard lock(shared.mutex);
  // The previous handler goes with `installed`, after the lock.
  shared.handler.swap(installed);
}

void report(const std::optional<Report>& report) {
  if (!report) return;
  std::shared_ptr<const Handler> handler;
  {
    HandlerSlot& shared = slot();
    const std::lock_guard lock(shared.mutex);
    handler = shared.handler;
  }
  if (handler) (*handler)(*report);
}

}  // namespace vorlix::CoreFailureReports
