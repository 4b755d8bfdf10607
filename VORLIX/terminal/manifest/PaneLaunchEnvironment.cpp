/*
 * Builds the environment that tells a pane's processes who they are and how to reach the
 * application, and merges it into what the pane already has. The same file ties the manifests to a
 * pane's life through three hooks: its environment being prepared, a key going down in it and its
 * surface closing. The two manifest hooks work on the shared store.
 */
#include "terminal/manifest/PaneLaunchEnvironment.h"

#include <filesystem>
#include <system_error>

#include "bridge/PaneHooks.h"
#include "terminal/manifest/SurfaceAttentionActions.h"
#include "bridge/SurfaceConfiguration.h"
#include "terminal/TerminalEventLog.h"
#include "terminal/manifest/PaneSocketInfo.h"
#include "terminal/manifest/SurfaceManifestStore.h"

namespace vorlix {
namespace {

// The executable that runs now, links resolved.
std::optional<std::filesystem::path> runningExecutable() {
  // With an error code the read does not throw; a failure becomes an empty result.
  std::error_code failed;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", failed);
  return failed ? std::nullopt : std::optional(std::move(path));
}

}  // namespace

PaneLaunchEnvironment::Variables PaneLaunchEnvironment::variables(const UUID& surfaceId) {
  const PaneSocketInfo& socket = PaneSocketInfo::shared();
  Variables variables = {
      {"VORLIX_SURFACE_ID", surfaceId.string()},
      {"VORLIX_SHELL_INTEGRATION", "1"},
      {"VORLIX_SOCKET_PATH", socket.socketPath().string()},
      {"VORLIX_SOCKET_TOKEN", socket.socketToken()},
      {"VORLIX_EVENTS_LOG", TerminalEventLog::eventsFilePath().string()},
  };
  // Without a readable link the variable is left out instead of being set to an empty text.
  if (const std::optional<std::filesystem::path> executable = runningExecutable()) {
    variables.emplace("VORLIX_BIN", executable->string());
  }
  return variables;
}

void PaneLaunchEnvironment::apply(Variables& environment, const UUID& surfaceId) {
  // emplace keeps a name that is there already.
  for (auto& [name, value] : variables(surfaceId)) environment.emplace(name, std::move(value));
}

void PaneLaunchEnvironment::apply(SurfaceConfiguration& configuration, const UUID& surfaceId) {
  apply(configuration.environmentVariables, surfaceId);
}

std::vector<Connection> followPaneManifests(PaneHooks& hooks) {
  std::vector<Connection> connections;
  // The environment arrives by reference, so the additions reach the code that emitted the hook.
  connections.push_back(hooks.paneEnvironment.connect(
      [](const UUID& pane, PaneHooks::EnvironmentVariables& environment) { PaneLaunchEnvironment::apply(environment, pane); }));
  connections.push_back(
      hooks.surfaceClosed.connect([](const UUID& pane) { SurfaceManifestStore::shared().forget(pane); }));
  connections.push_back(hooks.keyDown.connect([](const UUID& pane, Input::Mods mods) {
    // Modifiers that do not count as typing leave the flag as it is.
    if (!SurfaceAttentionActions::isTyping(mods)) return;
    SurfaceAttentionActions::clearFlagOnInput(SurfaceManifestStore::shared(), pane);
  }));
  return connections;
}

}  // namespace vorlix
