#pragma once

// The report of earlier runs that ended abnormally, once per launch: their
// records are taken from the crash sentinel, completed from the core's
// crash dumps, runs that only look abnormal because the computer restarted
// are left out, each other goes to the diagnostics log (and the error
// uplink, when the user allows it), and one notification tells the user
// of the last. The records are read on a utility thread; the notice is
// posted on the main thread.

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Date.h"
#include "base/MainQueue.h"
#include "shell/AppCrashSentinel.h"

namespace vorlix {

class VORLIXNotificationCenter;

// The kernel's boot time from the "btime" line of /proc/stat's text; none
// when there is none or it is not positive.
std::optional<Date> bootTimeFromProcStat(std::string_view text);
std::optional<Date> systemBootTime();

// What one abnormal run gives the diagnostics log and the uplink.
struct AbnormalExitEntry {
  static constexpr std::size_t messageLimit = 4000;

  // "native_crash", "abnormal_exit" or "abnormal_exit_before_window".
  std::string kind;
  std::string message;
  std::vector<std::pair<std::string, std::string>> context;

  static AbnormalExitEntry of(const AppCrashSentinel::Report& report);
};

// Not a run that was still going when the computer restarted.
bool isCountedAbnormalExit(const AppCrashSentinel::Report& report, std::optional<Date> bootTime);

// The services the report uses; the defaults are this build's, where the
// sentinel, the dump matcher, the diagnostics log and the uplink are
// absent.
struct PreviousRunServices {
  using Reports = std::vector<AppCrashSentinel::Report>;

  std::function<std::optional<Date>()> bootTime = systemBootTime;
  std::function<std::expected<Reports, AppCrashSentinel::Unavailable>()> takeUncleanReports;
  // Fills the native fields of the reports a dump in `folder` matches,
  // looking again a few times when none is there yet.
  std::function<Reports(Reports reports, const std::filesystem::path& folder, Date now)> attachDumps =
      [](Reports reports, const std::filesystem::path&, Date) { return reports; };
  std::filesystem::path coreCrashDirectory;
  std::function<void(const AbnormalExitEntry&)> recordDiagnostics;
  bool errorReportsEnabled = false;
  bool underTestHost = false;
  std::function<void(const AbnormalExitEntry&, Date)> enqueueDraft;
  std::function<void()> resumePendingUploads;
};

// This build's services around `sentinel`, for the process's environment.
PreviousRunServices standardPreviousRunServices(std::shared_ptr<AppCrashSentinel> sentinel);

// Steps on the calling thread: the records kept, in order; empty when the
// sentinel is not there (said once in the log).
std::vector<AppCrashSentinel::Report> collectAbnormalExits(const PreviousRunServices& services);

// Reads on a utility thread, then, back on `queue`'s main thread, shows
// the notice through the shared center when a record was kept.
void reportPreviousAbnormalExits(PreviousRunServices services, MainQueue& queue);

// Logs each record and tells the user of the last one, at once.
void showRecoveryNotice(const std::vector<AppCrashSentinel::Report>& reports, VORLIXNotificationCenter& center);

}  // namespace vorlix
