#pragma once

// The per-instance log of what happens to the application's tabs and panes,
// which outside tools read. Recording queues an event while the log is
// enabled; with no log installed nothing is enabled and nothing recorded.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/AgentJSONValue.h"
#include "base/Environment.h"
#include "base/UUID.h"

namespace vorlix {

// What an event is about.
struct TerminalEventRefs {
  std::optional<UUID> tab;
  std::optional<UUID> surface;

  friend bool operator==(const TerminalEventRefs&, const TerminalEventRefs&) = default;
};

class TerminalEventLog {
 public:
  using Payload = std::map<std::string, AgentJSONValue, std::less<>>;

  virtual ~TerminalEventLog() = default;

  virtual void record(std::string_view type, const TerminalEventRefs& refs,
                      std::optional<Payload> payload = std::nullopt) = 0;

  // The installed log, else one that is not enabled.
  static TerminalEventLog& shared();
  // None puts the disabled one back. The caller keeps it alive while
  // installed.
  static void install(TerminalEventLog* log);

  // This instance's log: "events/events-" + an id made once per launch +
  // ".ndjson" in the data folder. Panes are told it.
  static std::filesystem::path eventsFilePath(const Environment& environment = Environment::process());
};

}  // namespace vorlix
