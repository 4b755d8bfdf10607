#pragma once

// A home for configuration tests: HOME, XDG_CONFIG_HOME and XDG_DATA_HOME in
// one temporary directory, given through an environment of the test's own,
// and the default configuration files' paths inside it.

#include <string>
#include <string_view>

#include "platform/TestEnvironment.h"
#include "support/FileContents.h"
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

}  // namespace nimbrel::testing
