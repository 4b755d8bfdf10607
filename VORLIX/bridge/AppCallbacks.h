#pragma once

// The runtime record the core app is made with: the six callbacks through
// which the core asks things of the application.

#include <nimbrel/nimbrel.h>

namespace vorlix {

class App;

nimbrel_runtime_config_s runtimeConfig(App* app);

}  // namespace vorlix
