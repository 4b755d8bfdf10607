#pragma once

#include "main/DispatchRole.h"

namespace vorlix {

// The StartUp of this process: its arguments and environment, libc, the core
// and the roles' own entries.
StartUp processStartUp(int argc, char** argv);

}  // namespace vorlix
