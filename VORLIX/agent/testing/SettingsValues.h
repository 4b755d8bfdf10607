#pragma once

// Agent settings for tests: one value in which every field differs from
// the default.

#include "agent/store/ProjectAgentSettings.h"

namespace vorlix::testing {

// Every optional field present, every field unlike the default's.
ProjectAgentSettings everyFieldSet();

}  // namespace vorlix::testing
