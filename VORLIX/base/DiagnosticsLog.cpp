#include "base/DiagnosticsLog.h"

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

}  // namespace

DiagnosticsLog& DiagnosticsLog::shared() {
  static DroppedDiagnostics log;
  return log;
}

ErrorUplink& ErrorUplink::shared() {
  static UplinkSwitchedOff uplink;
  return uplink;
}

}  // namespace vorlix
