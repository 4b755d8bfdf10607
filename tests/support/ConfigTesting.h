#pragma once

// Reading back what loading left in a configuration record.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/Config.h"

namespace nimbrel::testing {

// The names of the keys whose values differ between the two, in key order.
std::vector<std::string_view> changedKeys(const config::Config& reference, const config::Config& candidate);

// The formatted line of every diagnostic, in order.
std::vector<std::string> diagnosticLines(const config::Config& config);

// Every step as text: "--key=value" for an argument, "expand:{base}",
// "if {conditions}:{arg}" for a conditional argument, "diagnostic:{line}", and "-e".
std::vector<std::string> stepTexts(const config::Config& config);

// A default record with the "--key=value" arguments applied as a replay
// applies them: without locations, each recorded as a step. Its arena draws
// on `backing`; null when it runs out.
std::unique_ptr<config::Config> configFromArgs(std::vector<std::string_view> arguments,
                                               Allocator& backing = heapAllocator());

}  // namespace nimbrel::testing
