#pragma once

// The window services of this build, installed for their life: a program
// is found on PATH, afresh at each look-up (a scan of a few folders, so a
// program installed while the application runs is found at once); the
// rest is the stand-in's. Main thread.

#include "base/Environment.h"
#include "terminal/windows/WindowServices.h"

namespace vorlix {

class PathWindowServices final : public WindowServices {
 public:
  explicit PathWindowServices(const Environment& environment = Environment::process());
  ~PathWindowServices() override;
  PathWindowServices(const PathWindowServices&) = delete;
  PathWindowServices& operator=(const PathWindowServices&) = delete;

  std::optional<std::string> cachedExecutable(std::string_view name) const override;

 private:
  const Environment& environment_;
};

}  // namespace vorlix
