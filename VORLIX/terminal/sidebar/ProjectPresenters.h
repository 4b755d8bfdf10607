#pragma once

// The sheets and windows of the projects, their search and their settings
// that the sidebar opens. Each subsystem registers its own presenter here;
// until one is registered, the controls that would open it are shown
// disabled, so nothing offers what cannot run. Main thread.

#include <functional>
#include <optional>
#include <string>

#include "base/UUID.h"

namespace vorlix {

class PlatformWindow;

struct NewProjectChoice {
  std::string name;
  std::string folder;
  std::optional<std::string> browserURL = {};
};

struct ProjectPresenters {
  // Each takes the window to attach to, none to stand alone.
  // "New Project": the completion gets what the user chose.
  std::function<void(PlatformWindow*, std::function<void(NewProjectChoice)>)> newProject;
  // "Link GitHub Repository": the completion gets the name and the cloned
  // folder.
  std::function<void(PlatformWindow*, std::function<void(std::string name, std::string folder)>)> linkGitHub;
  // The "Project Order" window, brought forward when it is open.
  std::function<void(PlatformWindow*)> projectOrder;
  std::function<void(const UUID&, PlatformWindow*)> projectSettings;
  // The search window for the window's project.
  std::function<void(PlatformWindow*)> projectSearch;

  static ProjectPresenters& shared();
};

}  // namespace vorlix
