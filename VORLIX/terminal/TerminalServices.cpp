/*
 * Keeps the installed event log and pane handoff advertiser, each in a static pointer that
 * install() sets and shared() reads. While a pointer is null, shared() returns an object whose
 * methods do nothing, so callers need no null check.
 */
#include "terminal/PaneHandoffAdvertiser.h"
#include "terminal/TerminalEventLog.h"

#include "platform/AppDataDirectory.h"

namespace vorlix {
namespace {

// The log while none is enabled.
class DisabledEventLog final : public TerminalEventLog {
 public:
  void record(std::string_view, const TerminalEventRefs&, std::optional<Payload>) override {}
};

class SilentAdvertiser final : public PaneHandoffAdvertiser {
 public:
  void start() override {}
  void refresh() override {}
};

// Returns the pointer by reference, so that install() can assign through the call and shared()
// reads the same variable.
TerminalEventLog*& installedEventLog() {
  static TerminalEventLog* log = nullptr;
  return log;
}

PaneHandoffAdvertiser*& installedAdvertiser() {
  static PaneHandoffAdvertiser* advertiser = nullptr;
  return advertiser;
}

}  // namespace

TerminalEventLog& TerminalEventLog::shared() {
  static DisabledEventLog disabled;
  TerminalEventLog* const log = installedEventLog();
  return log != nullptr ? *log : disabled;
}

void TerminalEventLog::install(TerminalEventLog* log) { installedEventLog() = log; }

std::filesystem::path TerminalEventLog::eventsFilePath(const Environment& environment) {
  // Made on the first call and kept, so later calls give the same file name even if another
  // environment changes the folder.
  static const UUID instance;
  return appDataDirectory(environment) / "events" / ("events-" + instance.string() + ".ndjson");
}

PaneHandoffAdvertiser& PaneHandoffAdvertiser::shared() {
  static SilentAdvertiser silent;
  PaneHandoffAdvertiser* const advertiser = installedAdvertiser();
  return advertiser != nullptr ? *advertiser : silent;
}

void PaneHandoffAdvertiser::install(PaneHandoffAdvertiser* advertiser) { installedAdvertiser() = advertiser; }

}  // namespace vorlix
