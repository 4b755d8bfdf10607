#pragma once

// What finishing a configuration record reads besides the record; tests give
// their own.

#include <optional>
#include <string_view>

#include "platform/Environment.h"

namespace nimbrel::config {

struct Surroundings {
  // Variables, the user and the account database.
  const platform::Environment& environment = platform::processEnvironment();
  // The resources folder start-up found: its "themes" folder is searched
  // after the user's.
  std::optional<std::string_view> resources_dir;
};

}  // namespace nimbrel::config
