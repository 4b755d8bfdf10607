/*
 * Passes store failures from any thread to one process-wide reporter, which can be replaced at run
 * time. While none is installed, reports are dropped, or kept up to a limit once holding was asked
 * for; installing a reporter then delivers them. The mutex guards the shared slot only, and
 * reporters are called after it is released, so one may itself report a failure without a
 * deadlock.
 */
#include "base/StoreFailureReporter.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace vorlix {

namespace {

// Owns its strings, since the views passed to a report may not outlive that call.
struct HeldReport {
  std::string label;
  std::string operation;
  std::string detail;
};

struct ReporterSlot {
  std::mutex mutex;
  // Shared, so that a report holds its reporter alive past a replacement.
  std::shared_ptr<const StoreFailureReporter> reporter;
  bool holding = false;
  std::vector<HeldReport> held;
};

// Made on first use and never destroyed: stores may report while the
// process exits.
ReporterSlot& reporterSlot() {
  static ReporterSlot* const slot = new ReporterSlot;
  return *slot;
}

void report(std::string_view label, std::string_view operation, std::string detail) {
  ReporterSlot& slot = reporterSlot();
  std::shared_ptr<const StoreFailureReporter> reporter;
  {
    const std::lock_guard lock(slot.mutex);
    reporter = slot.reporter;
    // Once the limit is reached, a further report falls through with no reporter and is dropped,
    // so the earliest ones are kept.
    if (!reporter && slot.holding && slot.held.size() < heldStoreFailureReports) {
      slot.held.push_back({std::string(label), std::string(operation), std::move(detail)});
      return;
    }
  }
  if (reporter) (*reporter)(label, operation, detail);
}

}  // namespace

void installStoreFailureReporter(StoreFailureReporter reporter) {
  std::shared_ptr<const StoreFailureReporter> installed =
      reporter ? std::make_shared<const StoreFailureReporter>(std::move(reporter)) : nullptr;
  // A second reference, because the swap below leaves the previous reporter in `installed`.
  const std::shared_ptr<const StoreFailureReporter> taking = installed;
  std::vector<HeldReport> held;
  ReporterSlot& slot = reporterSlot();
  {
    const std::lock_guard lock(slot.mutex);
    slot.reporter.swap(installed);
    // Installing an empty reporter leaves the holding state and the held reports as they are.
    if (taking) {
      held = std::exchange(slot.held, {});
      slot.holding = false;
    }
  }
  for (const HeldReport& report : held) (*taking)(report.label, report.operation, report.detail);
  // The previous reporter goes here, outside the lock.
}

void holdStoreFailureReports() {
  ReporterSlot& slot = reporterSlot();
  const std::lock_guard lock(slot.mutex);
  // Has no effect once a reporter is installed, as reports then go straight to it.
  if (!slot.reporter) slot.holding = true;
}

void reportStoreFailure(std::string_view label, std::string_view operation, const AppError& error) {
  report(label, operation, fullDescription(error));
}

void reportStoreFailure(std::string_view label, std::string_view operation, std::string_view detail) {
  report(label, operation, std::string(detail));
}

void reportStoreKeptAside(std::string_view label, const std::filesystem::path& copy) {
  report(label, keptAsideOperation, copy.string());
}

}  // namespace vorlix
