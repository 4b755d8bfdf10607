/*
 * Builds the built-in default project and records a detected kind on a project, along with a
 * browser address where none is set.
 */
#include "projects/ProjectModel.h"

#include <utility>

#include "projects/ProjectKindDetection.h"

namespace vorlix {

UUID defaultProjectId() {
  UUID::Bytes bytes{};
  bytes.back() = 1;
  return UUID(bytes);
}

TerminalProject makeDefaultProject(std::string home) {
  return {.id = defaultProjectId(),
          .name = "Terminal",
          .folderPath = std::move(home),
          .aliasSlug = "terminal",
          .hiddenFromRail = false,
          .isDefault = true};
}

void applyDetectedKind(TerminalProject& project, ProjectKind kind) {
  project.detectedKind = kind;
  // An address already set survives a change of kind, and a kind without one leaves the field as
  // it is.
  if (project.browserDefaultURL && !project.browserDefaultURL->empty()) return;
  if (std::optional<std::string> address = defaultBrowserURL(kind)) project.browserDefaultURL = std::move(address);
}

}  // namespace vorlix
