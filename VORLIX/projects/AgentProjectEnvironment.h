#pragma once

// The env-file grammar every reader of a project's dotenv file shares, and
// the variable names such a file may never set: an env file can come with
// a repository, so nothing in it may change how programs, shells or
// loaders start. Stateless; any thread.

#include <map>
#include <string>
#include <string_view>

namespace vorlix::AgentProjectEnvironment {

// Lines split at every line break; blank and "#" lines skipped; a leading
// "export " dropped; key and value split at the first "=" and trimmed of
// blanks; one pair of matching outer quotes removed. Entries with an empty
// key, a protected key or a NUL in the value are dropped; a later key wins.
std::map<std::string, std::string> parseDotEnv(std::string_view text);

// Whether the name, upper-cased, is one of the protected names or begins
// with BASH_FUNC, DYLD_ or LD_.
bool isProtectedName(std::string_view name);

}  // namespace vorlix::AgentProjectEnvironment
