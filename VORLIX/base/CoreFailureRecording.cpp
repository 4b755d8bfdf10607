// The application's handler of core failure reports.

#include "base/DiagnosticsLog.h"
#include "base/UserCharacters.h"

namespace vorlix {

// An absent key for coalescing becomes an empty one, and a message over the limit is cut between
// user characters.
void ErrorUplink::recordCoreFailure(const CoreFailureReports::Report& report) {
  DiagnosticEntry entry{
      .area = diagnosticAreaNamed(report.area),
      .kind = report.kind,
      .message = std::string(firstUserCharacters(report.message, coreFailureMessageLimit)),
      .fields = report.fields,
      .coalesceOn = report.coalesceOn.value_or(""),
  };
  ErrorUplink& uplink = shared();
  // The uplink's draft copies the entry, so it must be made before the log takes the entry by
  // move.
  if (uplink.isEnabled()) uplink.add({.entry = entry, .date = Date::now()});
  DiagnosticsLog::shared().record(std::move(entry));
}

}  // namespace vorlix
