#pragma once

// How code that knows nothing of its host reports a failure worth
// recording: one handler, which the host installs at start-up, takes every
// report, on the reporting thread (the application's records it in the
// diagnostics log and queues its upload). Reports made while no handler is
// installed are dropped.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace vorlix::CoreFailureReports {

using Value = std::variant<std::string, std::int64_t>;

struct Report {
  // The part of the system, by name: "agent", "remote", ...
  std::string area = {};
  // Short and for machines: "cloud_workspace_http".
  std::string kind = {};
  std::string message = {};
  // "operation" = "push", "status" = 502.
  std::map<std::string, Value> fields = {};
  // Reports with the same key count as one failure.
  std::optional<std::string> coalesceOn = std::nullopt;

  friend bool operator==(const Report&, const Report&) = default;
};

using Handler = std::function<void(const Report&)>;

// Replaces the handler (an empty one removes it). Any thread; a report
// under way finishes with the handler it took.
void setHandler(Handler handler);
// Calls the handler, if any, outside the slot's lock; the handler moves
// slow work elsewhere. Any thread.
void report(const std::optional<Report>& report);

}  // namespace vorlix::CoreFailureReports
