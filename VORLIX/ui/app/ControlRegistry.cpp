/*
 * Keeps the one registry, built on first use, and ends the process when a name is claimed twice
 * within the same set.
 */
#include "ui/app/ControlRegistry.h"

#include <cstdio>
#include <cstdlib>

namespace vorlix::ui {

ControlRegistry& ControlRegistry::shared() {
  static ControlRegistry registry;
  return registry;
}

void claimName(std::set<std::string>& taken, const std::string& name, const char* what) {
  if (taken.insert(name).second) return;
  std::fprintf(stderr, "test control: %s \"%s\" is added twice\n", what, name.c_str());
  std::abort();
}

}  // namespace vorlix::ui
