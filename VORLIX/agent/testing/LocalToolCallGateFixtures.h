#pragma once

// What the tests of the written-call gate share: the tools a request
// offers, a short written form of an outcome, and replies to feed.

#include <string>
#include <vector>

#include "agent/providers/LocalToolCallGate.h"

namespace vorlix::testing {

// "read_file" and "list".
LocalToolCallText::TextSet offeredTools();

// "calls NAME INPUT | NAME INPUT", "toolLikeText TEXT", "text TEXT" or "none".
std::string describe(const LocalToolCallGate::Outcome& outcome);

// Written calls in every wrapping, prose, code and near misses.
std::vector<std::string> gateReplies();

}  // namespace vorlix::testing
