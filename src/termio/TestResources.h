#pragma once

// For tests: the resources folder of the build tree the test runs from
// (its terminfo entries, its shell integration scripts), found from the
// running executable as start-up finds it.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/Allocator.h"
#include "platform/ResourcesDir.h"
#include "platform/TestEnvironment.h"

namespace nimbrel::termio::testing {

inline std::string builtResourcesDir() {
  // Without NIMBREL_RESOURCES_DIR, which would win over the search.
  const platform::testing::TestEnvironment no_variables;
  const Result<std::optional<platform::AllocatedPath>> found =
      platform::findResourcesDir(heapAllocator(), no_variables);
  EXPECT_TRUE(found && *found) << "no resources folder above the test executable";
  return found && *found ? std::string((*found)->view()) : std::string();
}

}  // namespace nimbrel::termio::testing
