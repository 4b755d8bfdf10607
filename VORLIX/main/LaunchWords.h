#pragma once

// The words on the command line meant for the application itself, which the
// core would read as unknown configuration: "--safe-mode", "--new-window",
// "--new-tab", and "--open" with every word after it (the files and URLs the
// desktop hands a new process).

#include <span>
#include <string>
#include <vector>

#include "base/LaunchRecord.h"

namespace vorlix {

// The arguments, the first one kept, without the launch words, which go
// into `launch`; of the two actions the last one named counts.
std::vector<std::string> takeLaunchWords(std::span<const std::string> arguments, LaunchRecord& launch);

}  // namespace vorlix
