#pragma once

// A home for configuration tests: HOME, XDG_CONFIG_HOME and XDG_DATA_HOME in
// one temporary directory, given through an environment of the test's own,
// and the default configuration files' paths inside it.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/TestEnvironment.h"
#include "support/TemporaryDirectory.h"

namespace nimbrel::testing {

class TemporaryHome {
 public:
  TemporaryHome() {
    environment.variables = {{"HOME", directory / "home"},
                             {"XDG_CONFIG_HOME", directory / "config"},
                             {"XDG_DATA_HOME", directory / "data"}};
  }

  // A file in the XDG configuration folder ("config", "config.nimbrel").
  std::string xdgFile(const std::string& name) const { return directory / ("config/nimbrel/" + name); }
  // A file in the application-support folder.
  std::string appSupportFile(const std::string& name) const {
    return directory / ("data/com.tobrennik.nimbrel/" + name);
  }
  // Any other path inside the temporary directory.
  std::string operator/(const std::string& relative) const { return directory / relative; }

  TemporaryDirectory directory;
  platform::testing::TestEnvironment environment;
};

// Writes the file, making its directory first.
inline void writeFile(const std::string& path, std::string_view contents) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << contents;
}

// The whole file as text.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace nimbrel::testing
