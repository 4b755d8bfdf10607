#pragma once

// The per-instance log of what happens to the application's tabs and panes,
// which outside tools read. Recording queues an event while the log is
// enabled; with no log installed nothing is enabled and nothing recorded.

#include <optional>
#include <string>
#include <string_view>

#include "base/UUID.h"

namespace vorlix {

// What an event is about.
struct TerminalEventRefs {
  std::optional<UUID> tab;
  std::optional<UUID> surface;
};

class TerminalEventLog {
 public:
  virtual ~TerminalEventLog() = default;

  // `payload`: the event's JSON object, none for an event without one.
  virtual void record(std::string_view type, const TerminalEventRefs& refs,
                      std::optional<std::string> payload = std::nullopt) = 0;

  // The installed log, else one that is not enabled.
  static TerminalEventLog& shared();
  // None puts the disabled one back. The caller keeps it alive while
  // installed.
  static void install(TerminalEventLog* log);
};

}  // namespace vorlix
