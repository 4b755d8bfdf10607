#pragma once

// The lexical and link-following forms of paths that the sandbox and the
// safe write compare. Every function here returns an absolute path without
// "." or ".." components and without a trailing "/" (except the root).

#include <string>
#include <string_view>

#include "base/Environment.h"

namespace vorlix::AgentFilePaths {

// `path` made absolute against the process's working directory, its "." and
// ".." components and doubled or trailing slashes removed; symbolic links
// are not looked at. The empty path stays empty.
std::string standardized(std::string_view path);

// A leading "~" or "~/" becomes the environment's home folder; "~name" or
// "~name/" becomes that user's home from the password database. Anything
// else, and a tilde whose home is unknown, comes back unchanged.
std::string expandingTilde(std::string_view path, const Environment& environment);

// The tilde expanded, then standardised: how roots, refused paths and the
// refusal text spell a path.
std::string normalized(std::string_view path, const Environment& environment);

// The standardised path with each existing symbolic link replaced by its
// target, component by component; the parts that do not exist stay as
// written. A chain of more than 40 links leaves the path unresolved.
std::string resolvingSymlinks(std::string_view path);

// Whether `path` is `root` or lies below it; exact and case-sensitive, so
// "/p" does not contain "/p2".
bool isInside(std::string_view path, std::string_view root);

}  // namespace vorlix::AgentFilePaths
