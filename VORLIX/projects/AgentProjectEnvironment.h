#pragma once

// The env-file grammar every reader of a project's dotenv file shares, the
// variable names such a file may never set (an env file can come with a
// repository, so nothing in it may change how programs, shells or loaders
// start), and the variables the agent's commands for a project run with.
// Any thread.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Environment.h"
#include "base/UUID.h"
#include "terminal/windows/TerminalProject.h"

namespace vorlix::AgentProjectEnvironment {

// Lines split at every line break; blank and "#" lines skipped; a leading
// "export " dropped; key and value split at the first "=" and trimmed of
// blanks; one pair of matching outer quotes removed. Entries with an empty
// key, a protected key or a NUL in the value are dropped; a later key wins.
std::map<std::string, std::string> parseDotEnv(std::string_view text);

// Whether the name, upper-cased, is one of the protected names or begins
// with BASH_FUNC, DYLD_ or LD_.
bool isProtectedName(std::string_view name);

// The variables of the commands of the project with that id among
// `projects`: VORLIX_PROJECT_ID and VORLIX_PROJECT_NAME, then the project's
// env file over them (its own variable overlay plays no part). An id no
// project has gives nothing; no id gives the variables of commands of no
// project, of which there are none yet. `environment` gives "~" its home.
std::map<std::string, std::string> environment(const std::optional<UUID>& projectId,
                                               const std::vector<TerminalProject>& projects,
                                               const Environment& environment = Environment::process());

}  // namespace vorlix::AgentProjectEnvironment
