/*
 * Turns a tab's activity summary into a JSON object whose keys are present whether or not their
 * values are, so a reader can tell an absent value from a misspelt key.
 */
#include "terminal/runtime/TabPaneActivityJson.h"

#include <nlohmann/json.hpp>

namespace vorlix {

namespace {

template <class T, class Convert>
nlohmann::json orNull(const std::optional<T>& value, Convert convert) {
  // A default-made json value is null, and `convert` runs only on a value that is there. A failed
  // exit code of 2 gives 2, none gives null.
  return value ? nlohmann::json(convert(*value)) : nlohmann::json();
}

}  // namespace

nlohmann::json tabActivitySummaryJson(const TabPaneActivity::Summary& summary) {
  return {{"agentState", agentActivityName(summary.agentState)},
          {"agentReason", orNull(summary.agentReason, [](const std::string& text) { return text; })},
          {"runningSince", orNull(summary.runningSince, [](const Date& date) { return date.iso8601WithMicroseconds(); })},
          {"hasUnreadOutput", summary.hasUnreadOutput},
          {"isDirty", summary.isDirty},
          {"failedExitCode", orNull(summary.failedExitCode, [](std::int32_t code) { return code; })},
          {"paneCount", summary.paneCount},
          {"manifestSurfaceId", orNull(summary.manifestSurfaceId, [](const UUID& id) { return id.string(); })}};
}

}  // namespace vorlix
