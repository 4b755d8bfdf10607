#pragma once

// What the project records share beyond their fields: the built-in default
// project, and recording a detected kind.

#include <string>

#include "base/UUID.h"
#include "terminal/windows/TerminalProject.h"

namespace vorlix {

// The built-in "Terminal" project's fixed id,
// 00000000-0000-0000-0000-000000000001.
UUID defaultProjectId();

// The default project of the home folder `home`, with the slug "terminal".
TerminalProject makeDefaultProject(std::string home);

// Records `kind`, and proposes the kind's development-server address when
// the project has none (or an empty one).
void applyDetectedKind(TerminalProject& project, ProjectKind kind);

}  // namespace vorlix
