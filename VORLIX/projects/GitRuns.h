#pragma once

// What the worktree operations read off a git run.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/process/ProcessRunner.h"

namespace vorlix::git_runs {

// Started, not timed out, not cancelled, exit 0.
bool succeeded(const ProcessRunner::Result& run);
// Started and not timed out, whatever its exit.
bool finishedInTime(const ProcessRunner::Result& run);
// The output trimmed at both ends (line breaks too); empty when none.
std::string trimmed(std::string_view text);
// The lines, each without blanks at its ends, the empty ones dropped.
std::vector<std::string> nonEmptyLines(std::string_view text);
// The repository's top level per "rev-parse --show-toplevel", whatever its
// exit; none when it said nothing or "fatal…".
std::optional<std::string> topLevel(const std::string& git, const std::string& folder);
bool isDirectory(const std::string& path);

}  // namespace vorlix::git_runs
