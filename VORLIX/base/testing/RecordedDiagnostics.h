#pragma once

// A diagnostics log and an error uplink that keep what they are given, from
// any thread; the uplink is off until a test switches it on.

#include <atomic>
#include <mutex>
#include <vector>

#include "base/DiagnosticsLog.h"

namespace vorlix::testing {

struct RecordedDiagnostics final : DiagnosticsLog {
  void record(DiagnosticEntry entry) override {
    const std::lock_guard lock(mutex);
    entries.push_back(std::move(entry));
  }

  std::mutex mutex;
  std::vector<DiagnosticEntry> entries;
};

struct RecordedUplink final : ErrorUplink {
  bool isEnabled() const override { return enabled; }
  void add(Draft draft) override {
    const std::lock_guard lock(mutex);
    drafts.push_back(std::move(draft));
  }

  std::atomic<bool> enabled{false};
  std::mutex mutex;
  std::vector<Draft> drafts;
};

}  // namespace vorlix::testing
