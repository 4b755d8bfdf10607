/*
 * Holds the process-wide log and uplink behind atomic pointers. Until one is installed, or after a
 * null install, shared() hands out an object that does nothing, so callers need no null check. It
 * also maps areas to names and back.
 */
#include "base/DiagnosticsLog.h"

#include <algorithm>
#include <atomic>

namespace vorlix {

namespace {

class DroppedDiagnostics final : public DiagnosticsLog {
 public:
  void record(DiagnosticEntry) override {}
};

class UplinkSwitchedOff final : public ErrorUplink {
 public:
  bool isEnabled() const override { return false; }
  void add(Draft) override {}
};

std::atomic<DiagnosticsLog*> installed_log{nullptr};
std::atomic<ErrorUplink*> installed_uplink{nullptr};

}  // namespace

// Uses the enumerator's value as the index, so diagnosticAreaNames must keep the enum's order.
std::string_view diagnosticAreaName(DiagnosticArea area) { return diagnosticAreaNames[static_cast<std::size_t>(area)]; }

DiagnosticArea diagnosticAreaNamed(std::string_view name) {
  const auto found = std::ranges::find(diagnosticAreaNames, name);
  if (found == diagnosticAreaNames.end()) return DiagnosticArea::app;
  return static_cast<DiagnosticArea>(found - diagnosticAreaNames.begin());
}

DiagnosticsLog& DiagnosticsLog::shared() {
  static DroppedDiagnostics dropped;
  // Pairs with the release store in install: a thread that sees the pointer also sees the fully
  // constructed log behind it.
  DiagnosticsLog* const log = installed_log.load(std::memory_order_acquire);
  return log != nullptr ? *log : dropped;
}

void DiagnosticsLog::install(DiagnosticsLog* log) { installed_log.store(log, std::memory_order_release); }

ErrorUplink& ErrorUplink::shared() {
  static UplinkSwitchedOff switchedOff;
  ErrorUplink* const uplink = installed_uplink.load(std::memory_order_acquire);
  return uplink != nullptr ? *uplink : switchedOff;
}

void ErrorUplink::install(ErrorUplink* uplink) { installed_uplink.store(uplink, std::memory_order_release); }

}  // namespace vorlix
