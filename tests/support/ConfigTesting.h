#pragma once

// Reading back what loading left in a configuration record.

#include <string>
#include <vector>

#include "config/Config.h"

namespace nimbrel::testing {

// The formatted line of every diagnostic, in order.
std::vector<std::string> diagnosticLines(const config::Config& config);

// Every step as text: "--key=value" for an argument, "expand:{base}",
// "if {conditions}:{arg}" for a conditional argument, "diagnostic:{line}", and "-e".
std::vector<std::string> stepTexts(const config::Config& config);

}  // namespace nimbrel::testing
