#pragma once

// The errors that a failed command printed, read from the end of its
// output by a fixed table of patterns: compilers, rustc, tsc, Python, Go,
// JavaScript, the shell, make, git's "fatal:", segfaults and plain
// "error:" lines.

#include <cstddef>
#include <string_view>
#include <vector>

#include "terminal/intel/StructuredCommandError.h"

namespace vorlix::CommandErrorExtractor {

// At most `limit` errors, in table order and then text order, one per kind
// and message; a plain "error" whose message another kind also found is
// left out. Only the last 8192 characters are read. Safe on any thread.
std::vector<StructuredCommandError> extract(std::string_view output, std::size_t limit);

}  // namespace vorlix::CommandErrorExtractor
