#pragma once

// The application's record of problems worth a look later, and the
// optional upload of error reports. Both are seams: until the diagnostics
// store exists the log drops its entries, and reports are off; tests
// install their own.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "base/CoreFailureReports.h"
#include "base/Date.h"

namespace vorlix {

enum class DiagnosticArea : std::uint8_t {
  agent,
  agentTool,
  mcpBridge,
  persistence,
  app,
  hang,
  metrickit,
  remote,
  agentContext,
};

inline constexpr std::array<std::string_view, 9> diagnosticAreaNames = {
    "agent", "agent_tool", "mcp_bridge", "persistence", "app", "hang", "metrickit", "remote", "agent_context"};

std::string_view diagnosticAreaName(DiagnosticArea area);
// Any other name is "app".
DiagnosticArea diagnosticAreaNamed(std::string_view name);

// "bytes_attempted" = 1024, "store" = "scrollback".
using DiagnosticFields = std::map<std::string, std::variant<std::string, std::int64_t>>;

struct DiagnosticEntry {
  DiagnosticArea area = DiagnosticArea::persistence;
  std::string kind;
  std::string message;
  DiagnosticFields fields;
  // Entries with the same key count as one problem.
  std::string coalesceOn;

  friend bool operator==(const DiagnosticEntry&, const DiagnosticEntry&) = default;
};

class DiagnosticsLog {
 public:
  virtual ~DiagnosticsLog() = default;
  // Fire and forget: never fails its caller. Any thread.
  virtual void record(DiagnosticEntry entry) = 0;

  // The installed log, else the one that drops its entries. Any thread.
  static DiagnosticsLog& shared();
  // None: the one that drops them again. The log must outlive its use.
  static void install(DiagnosticsLog* log);
};

class ErrorUplink {
 public:
  struct Draft {
    DiagnosticEntry entry;
    Date date;

    friend bool operator==(const Draft&, const Draft&) = default;
  };

  virtual ~ErrorUplink() = default;
  virtual bool isEnabled() const = 0;
  // Queues the draft for upload and returns at once. Any thread.
  virtual void add(Draft draft) = 0;

  // The installed uplink, else one that is switched off. Any thread.
  static ErrorUplink& shared();
  // None: the switched-off one again. The uplink must outlive its use.
  static void install(ErrorUplink* uplink);

  // The application's handler of core failure reports: the report, its
  // message cut to `coreFailureMessageLimit` characters, goes to the shared
  // log and, while the shared uplink is enabled, to it. Returns at once.
  static void recordCoreFailure(const CoreFailureReports::Report& report);
  static constexpr std::size_t coreFailureMessageLimit = 4000;
};

}  // namespace vorlix
