#pragma once

// A runtime's observable state as one JSON object, for the test read-outs:
// absent values are null, the start time is seconds since 1970 and the
// agent's state is its manifest name.

#include <nlohmann/json_fwd.hpp>

namespace vorlix {

class TabRuntime;

nlohmann::json tabRuntimeJson(const TabRuntime& runtime);

}  // namespace vorlix
