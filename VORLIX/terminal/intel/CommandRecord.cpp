/*
 * Builds the JSON form of a record, turning the time into text and the duration into a two-decimal
 * number.
 */
#include "terminal/intel/CommandRecord.h"

#include <cmath>

#include "base/Date.h"

namespace vorlix {

nlohmann::json CommandRecord::jsonObject(bool includeErrors) const {
  nlohmann::json json{
      {"command", command.value_or("<unknown>")},
      {"exit_code", exitCode},
      {"provenance", provenance},
      {"at", Date::fromTimePoint(at).iso8601()},
      {"pane_id", surfaceId.string()},
  };
  // Absent or empty values get no key at all, not a null, so readers have to test for the key.
  if (pwd) json["pwd"] = *pwd;
  // std::round takes halves away from zero.
  if (duration) json["duration_seconds"] = std::round(*duration * 100) / 100;
  if (includeErrors && !errors.empty()) json["errors"] = errors;
  if (!anomalies.empty()) json["anomalies"] = anomalies;
  return json;
}

}  // namespace vorlix
