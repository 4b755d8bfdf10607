/*
 * Collects the records of earlier runs on a utility thread, filters them against the boot time,
 * hands an entry for each kept one to the diagnostics log and perhaps the uplink, then posts a
 * single notice from the main thread. Every outside effect of the collecting step goes through
 * PreviousRunServices, so a caller can replace the services. The notice is built from the records
 * themselves, not from the shortened entries.
 */
#include "shell/PreviousRunReport.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <mutex>

#include "base/AwaitBlocking.h"
#include "base/CrashReporter.h"
#include "base/Environment.h"
#include "base/Logger.h"
#include "base/MainThread.h"
#include "base/Task.h"
#include "base/UUID.h"
#include "shell/notifications/VORLIXNotificationCenter.h"

namespace vorlix {
namespace {

constexpr Logger crash_sentinel_log{"crash-sentinel"};

using Report = AppCrashSentinel::Report;

// Said once per process: a service this build does not have yet.
void sayAbsentOnce(std::once_flag& said, std::string_view what) {
  // The caller owns the flag, so callers that pass the same one share a single message, whichever
  // comes first.
  std::call_once(said, [what] { crash_sentinel_log.info("{} is not available in this build", what); });
}

std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
  std::string text;
  for (const std::string& part : texts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

// The services are taken by value and live in the coroutine's frame, so the reference held by
// collect stays valid while the utility thread runs it. Without a shared center the notice is
// skipped, though the entries have been recorded by then.
Task<> reportInBackground(PreviousRunServices services) {
  const auto collect = [&services] { return collectAbnormalExits(services); };
  const std::vector<Report> kept = co_await awaitBlocking(Qos::utility, collect);
  if (kept.empty()) co_return;
  if (VORLIXNotificationCenter* const center = VORLIXNotificationCenter::shared()) showRecoveryNotice(kept, *center);
}

}  // namespace

std::optional<Date> bootTimeFromProcStat(std::string_view text) {
  constexpr std::string_view key = "btime ";
  for (std::size_t start = 0; start < text.size();) {
    // A last line without a newline ends at the text's size; start then moves past it and the loop
    // stops.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.starts_with(key)) continue;
    long long seconds = 0;
    const std::string_view digits = line.substr(key.size());
    const auto [rest, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
    // The first "btime " line decides: a value that does not parse, overflows or is not positive
    // gives none without looking further. Characters after the digits are ignored.
    if (error != std::errc() || seconds <= 0) return std::nullopt;
    return Date::fromSecondsSince1970(static_cast<double>(seconds));
  }
  return std::nullopt;
}

std::optional<Date> systemBootTime() {
  // If the file cannot be opened the text is empty, which parses to none.
  std::ifstream stat("/proc/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  return bootTimeFromProcStat(text);
}

AbnormalExitEntry AbnormalExitEntry::of(const Report& report) {
  AbnormalExitEntry entry;
  // A native frame outranks the window flag, so a native crash before the first window is still
  // "native_crash".
  entry.kind = report.nativeFrame           ? "native_crash"
               : report.reachedUsableWindow ? "abnormal_exit"
                                            : "abnormal_exit_before_window";
  // Only the entry is cut; the report keeps its whole reason for the log and the notice.
  entry.message = report.reason.value_or("The previous run ended without quitting.").substr(0, messageLimit);
  entry.context.emplace_back("crashed_version", report.version);
  if (report.nativeFrame) entry.context.emplace_back("frame", *report.nativeFrame);
  if (report.nativeBinaryUUID) entry.context.emplace_back("binary_uuid", *report.nativeBinaryUUID);
  if (!report.nativeAppFrames.empty()) entry.context.emplace_back("frames", joined(report.nativeAppFrames, " < "));
  return entry;
}

bool isCountedAbnormalExit(const Report& report, std::optional<Date> bootTime) {
  // The order matters: a given reason counts even for a run older than the boot, and an unknown
  // launch or boot time counts too. Only a launch strictly before the boot is dropped; one at the
  // same moment is kept.
  if (report.reason) return true;
  if (!report.launchedAt || !bootTime) return true;
  if (*report.launchedAt < *bootTime) {
    crash_sentinel_log.notice("Previous run (pid {}) was still running when the system restarted; not a crash", report.pid);
    return false;
  }
  return true;
}

PreviousRunServices standardPreviousRunServices(std::shared_ptr<AppCrashSentinel> sentinel) {
  static std::once_flag diagnostics_said, uplink_said;
  const Environment& environment = Environment::process();
  PreviousRunServices services;
  // The captured shared pointer keeps the sentinel alive as long as the services or a copy of
  // them.
  services.takeUncleanReports = [sentinel] { return sentinel->takeUncleanReports(true); };
  services.coreCrashDirectory =
      CrashReporter::coreCrashDirectory(environment, std::string(environment.variable("HOME").value_or("")));
  services.recordDiagnostics = [](const AbnormalExitEntry&) { sayAbsentOnce(diagnostics_said, "the diagnostics log"); };
  services.underTestHost = environment.variable("XCTestConfigurationFilePath").has_value();
  // Shares its flag with resumePendingUploads, so the missing uplink is logged once whichever is
  // called first. errorReportsEnabled stays at its default of false here, and collectAbnormalExits
  // calls neither until it is set.
  services.enqueueDraft = [](const AbnormalExitEntry&, Date) { sayAbsentOnce(uplink_said, "the error uplink"); };
  services.resumePendingUploads = [] { sayAbsentOnce(uplink_said, "the error uplink"); };
  return services;
}

std::vector<Report> collectAbnormalExits(const PreviousRunServices& services) {
  const std::optional<Date> bootTime = services.bootTime();
  std::expected<std::vector<Report>, AppCrashSentinel::Unavailable> taken = services.takeUncleanReports();
  if (!taken) {
    static std::once_flag said;
    std::call_once(said, [] {
      crash_sentinel_log.info("previous-run report skipped: the crash sentinel is not available in this build");
    });
    return {};
  }
  // Takes the records out of the expected, which is not read again.
  std::vector<Report> attached = services.attachDumps(std::move(*taken), services.coreCrashDirectory, Date::now());
  std::vector<Report> kept;
  for (Report& report : attached) {
    if (isCountedAbnormalExit(report, bootTime)) kept.push_back(std::move(report));
  }
  const bool uploading = services.errorReportsEnabled && !services.underTestHost;
  for (const Report& report : kept) {
    const AbnormalExitEntry entry = AbnormalExitEntry::of(report);
    services.recordDiagnostics(entry);
    if (uploading) services.enqueueDraft(entry, Date::now());
  }
  // Also what an earlier run left queued.
  if (uploading) services.resumePendingUploads();
  return kept;
}

void reportPreviousAbnormalExits(PreviousRunServices services, MainQueue& queue) {
  (void)spawn(reportInBackground(std::move(services)), TaskContext(queue));
}

void showRecoveryNotice(const std::vector<Report>& reports, VORLIXNotificationCenter& center) {
  assertMainThread("showRecoveryNotice");
  if (reports.empty()) return;
  for (const Report& report : reports) {
    crash_sentinel_log.error("Previous run (pid {}, version {}) exited abnormally: {}", report.pid, report.version,
                       report.reason.value_or("cause unknown"));
  }
  // The filter keeps the order of the records, so the last one kept is the one the user is told
  // of.
  const Report& last = reports.back();
  // The desktop asks no permission: the question is only remembered.
  center.permissionRequested = true;
  const ResolvedProject project = center.resolveProject(std::nullopt, std::nullopt);
  NotificationContent content;
  content.title = "VORLIX recovered from a crash";
  // The second line appears only with a report path, such as "Report: /tmp/crash.txt".
  content.body = last.summary() + (last.reportPath ? "\nReport: " + *last.reportPath : "");
  content.category = "VORLIX.crash";
  content.defaultSound = true;
  project.tag(content);
  center.deliverNow(std::move(content));
}

}  // namespace vorlix
