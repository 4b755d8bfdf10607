/*
 * Resolves the folder from the environment first, then by walking from the executable's folder up
 * to the root. The overload without arguments supplies the process's environment and the resolved
 * /proc/self/exe.
 */
#include "bridge/CoreResourcesFolder.h"

#include <system_error>

namespace vorlix {

std::optional<std::filesystem::path> coreResourcesFolder(const Environment& environment,
                                                         const std::filesystem::path& executable) {
  if (const auto set = environment.variable("NIMBREL_RESOURCES_DIR"); set && !set->empty()) {
    return std::filesystem::path(*set);
  }
  std::error_code failed;
  for (std::filesystem::path folder = executable.parent_path(); !folder.empty(); folder = folder.parent_path()) {
    const std::filesystem::path share = folder / "share";
    for (const char* letters : {"78", "x"}) {
      // With an error code, a folder that cannot be read counts as no match instead of throwing.
      if (std::filesystem::exists(share / "terminfo" / letters / "xterm-nimbrel", failed)) return share / "nimbrel";
    }
    // The root is its own parent, so the walk would never end without this.
    if (folder == folder.root_path()) break;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> coreResourcesFolder() {
  std::error_code failed;
  const std::filesystem::path executable = std::filesystem::canonical("/proc/self/exe", failed);
  if (failed) return std::nullopt;
  return coreResourcesFolder(Environment::process(), executable);
}

}  // namespace vorlix
