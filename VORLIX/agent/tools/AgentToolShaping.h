#pragma once

// What a result goes through before a caller sees it: secret redaction with
// a notice of how much was redacted, then the replay marker of its pane.

#include <string_view>

#include "agent/tools/AgentToolRunner.h"

namespace vorlix::AgentToolShaping {

AgentToolRunner::Result shaped(AgentToolRunner::Result result, std::string_view tool, bool skipRedaction);

}  // namespace vorlix::AgentToolShaping
