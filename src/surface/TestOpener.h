#pragma once

// For tests: a stand-in for the system opener, a shell script named like it
// in a folder of its own, which records its arguments in a file next to it.
// Surfaces find it through a test environment whose PATH is that folder, so
// the real opener never runs.

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/TestEnvironment.h"
#include "support/TemporaryDirectory.h"
#include "surface/SystemOpener.h"

namespace nimbrel::surface {

class TestOpener {
 public:
  // `then` is shell script run after the arguments are recorded.
  explicit TestOpener(const std::string& then = "exit 0") {
    std::filesystem::create_directory(folder.path() / "bin");
    const std::string script = folder / ("bin/" + std::string(system_opener));
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" << folder / "args.tmp" << "'\nmv '"
                          << folder / "args.tmp" << "' '" << folder / "args" << "'\n"
                          << then << "\n";
    ::chmod(script.c_str(), 0755);
    environment.variables["PATH"] = (folder.path() / "bin").string();
  }

  // The arguments of the opener's run, once it recorded them; none after 5 s.
  std::optional<std::vector<std::string>> arguments() const {
    const std::string path = folder / "args";
    for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!std::filesystem::exists(path)) return std::nullopt;
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    std::vector<std::string> arguments;
    std::istringstream records(text.str());
    for (std::string argument; std::getline(records, argument, '\0');) arguments.push_back(argument);
    return arguments;
  }

  nimbrel::testing::TemporaryDirectory folder;
  platform::testing::TestEnvironment environment;
};

}  // namespace nimbrel::surface
