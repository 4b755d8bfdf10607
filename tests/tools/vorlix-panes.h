#pragma once

// vorlix-panes: the panes' stores and models, one JSON request per
// line on standard input and one JSON answer per line on standard output.
// Each group of requests answers those it knows and leaves the others.

#include <optional>

#include <nlohmann/json.hpp>

#include "base/testing/ManualMainQueue.h"

struct PanesHarness {
  // The virtual main queue every store and model of the run posts to.
  vorlix::testing::ManualMainQueue queue;
};

// The search history and the search over all tabs.
std::optional<nlohmann::json> runSearchRequest(const nlohmann::json& request, PanesHarness& harness);
