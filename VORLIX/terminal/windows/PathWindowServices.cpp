/*
 * Answers program look-ups through executableOnPath and holds the installed slot from constructor
 * to destructor; the environment is kept by reference, so it must outlive the object.
 */
#include "terminal/windows/PathWindowServices.h"

#include "base/ExecutableSearch.h"

namespace vorlix {

PathWindowServices::PathWindowServices(const Environment& environment) : environment_(environment) {
  WindowServices::install(this);
}

PathWindowServices::~PathWindowServices() { WindowServices::install(nullptr); }

std::optional<std::string> PathWindowServices::cachedExecutable(std::string_view name) const {
  const std::optional<std::filesystem::path> found = executableOnPath(name, environment_);
  return found ? std::optional<std::string>(found->string()) : std::nullopt;
}

}  // namespace vorlix
