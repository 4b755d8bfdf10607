#pragma once

// One finished command of a pane: what ran, where, how it ended, how long
// it took, who typed it, the end of its screen and the errors found there.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/UUID.h"
#include "terminal/intel/CommandProvenance.h"
#include "terminal/intel/StructuredCommandError.h"

namespace vorlix {

struct CommandRecord {
  UUID id;
  UUID surfaceId;
  std::optional<std::string> command;
  std::optional<std::string> pwd;
  std::int64_t exitCode = 0;
  std::optional<double> duration;  // seconds
  std::chrono::system_clock::time_point at;
  CommandProvenance provenance = CommandProvenance::human;
  std::string outputTail;
  std::vector<StructuredCommandError> errors;
  std::vector<std::string> anomalies;

  // The form the agent's tools read: "command" ("<unknown>" when absent),
  // "exit_code", "provenance", "at" (UTC, whole seconds), "pane_id", and
  // when present "pwd", "duration_seconds" (two decimals), "errors" (when
  // asked for) and "anomalies". Neither the id nor the tail is in it.
  nlohmann::json jsonObject(bool includeErrors) const;
};

}  // namespace vorlix
