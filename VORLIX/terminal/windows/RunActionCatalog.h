#pragma once

// The commands a project offers to run in its pane. This base is what the
// palette reaches while no catalog is installed: it offers none. Main
// thread.

#include <vector>

#include "terminal/windows/RunAction.h"
#include "terminal/windows/TerminalProject.h"

namespace vorlix {

class RunActionCatalog {
 public:
  virtual ~RunActionCatalog() = default;

  // In the order the project lists them.
  virtual std::vector<RunAction> actionsForProject(const TerminalProject& /*project*/) const { return {}; }

  // The installed catalog, else the stand-in base.
  static RunActionCatalog& shared();
  // None puts the stand-in back. The caller keeps it alive while installed.
  static void install(RunActionCatalog* catalog);
};

}  // namespace vorlix
