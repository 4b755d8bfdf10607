#pragma once

// The sources of the system context whose subsystems have not landed yet.
// Each gives nothing, so that its block is absent rather than faked; the
// real project-context, doctrine, notes and plug-in services replace these
// functions one by one.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/UUID.h"

namespace vorlix::context_stand_ins {

// The project's README, docs and recent commits; `compact` for extra projects.
inline std::optional<std::string> projectContextBlock(const std::optional<std::string>& /*folder*/,
                                                      bool /*compact*/) {
  return std::nullopt;
}

// The project's doctrine.
inline std::optional<std::string> doctrineBlock(const std::optional<std::string>& /*folder*/) { return std::nullopt; }

// The project's notes, rendered.
inline std::optional<std::string> renderedNotes(const std::optional<UUID>& /*projectId*/) { return std::nullopt; }

// The prompt fragments of the enabled plug-ins: (plug-in id, text).
inline std::vector<std::pair<std::string, std::string>> pluginPromptFragments() { return {}; }

}  // namespace vorlix::context_stand_ins
