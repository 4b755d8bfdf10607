/*
 * Resolves the running executable through /proc and passes it, with the process environment and
 * the resources folder, to the search in ClaudeCodeIntegration.
 */
#include "agent/tools/guide/AgentSkillInstaller.h"

#include <system_error>

#include "agent/core/ClaudeCodeIntegration.h"
#include "base/Environment.h"
#include "bridge/CoreResourcesFolder.h"

namespace vorlix::AgentSkillInstaller {

std::optional<std::filesystem::path> skillSourceFolder() {
  std::error_code failed;
  std::optional<std::filesystem::path> executable = std::filesystem::canonical("/proc/self/exe", failed);
  // On failure the call yields an empty path, which must not be taken for an executable.
  if (failed) executable.reset();
  return ClaudeCodeIntegration::skillsSourceDirectory(Environment::process(), executable, coreResourcesFolder());
}

}  // namespace vorlix::AgentSkillInstaller
