#pragma once

// The application lives in an image of its own, lib/vorlix/libvorlix-gui.so
// beside the executable's lib/ folder, so that the command-line roles never
// load Qt.

#include "base/LaunchRecord.h"

namespace vorlix {

// Loads that image and runs its vorlix_gui_main, returning its status; 1
// with the loader's reason on standard error when it cannot be loaded.
int runApplication(int argc, char** argv, const LaunchRecord& launch);

}  // namespace vorlix
