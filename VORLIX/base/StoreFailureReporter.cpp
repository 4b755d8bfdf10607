#include "base/StoreFailureReporter.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace vorlix {

namespace {

struct ReporterSlot {
  std::mutex mutex;
  // Shared, so that a report holds its reporter alive past a replacement.
  std::shared_ptr<const StoreFailureReporter> reporter;
};

// Made on first use and never destroyed: stores may report while the
// process exits.
ReporterSlot& reporterSlot() {
  static ReporterSlot* const slot = new ReporterSlot;
  return *slot;
}

}  // namespace

void installStoreFailureReporter(StoreFailureReporter reporter) {
  std::shared_ptr<const StoreFailureReporter> installed =
      reporter ? std::make_shared<const StoreFailureReporter>(std::move(reporter)) : nullptr;
  ReporterSlot& slot = reporterSlot();
  {
    const std::lock_guard lock(slot.mutex);
    slot.reporter.swap(installed);
  }
  // The previous reporter goes here, outside the lock.
}

void reportStoreFailure(std::string_view label, std::string_view operation, const AppError& error) {
  const std::string detail = fullDescription(error);
  ReporterSlot& slot = reporterSlot();
  std::shared_ptr<const StoreFailureReporter> reporter;
  {
    const std::lock_guard lock(slot.mutex);
    reporter = slot.reporter;
  }
  if (reporter) (*reporter)(label, operation, detail);
}

}  // namespace vorlix
