#pragma once

// A tab's activity summary as one JSON object, for the test read-outs:
// absent values are null, the agent's state is its manifest name and
// "runningSince" is ISO-8601 text.

#include <nlohmann/json_fwd.hpp>

#include "terminal/runtime/TabPaneActivity.h"

namespace vorlix {

nlohmann::json tabActivitySummaryJson(const TabPaneActivity::Summary& summary);

}  // namespace vorlix
