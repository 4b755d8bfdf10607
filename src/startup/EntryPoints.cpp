// The start-up's entry points of the embedding interface.

#include <nimbrel/nimbrel.h>

#include "platform/Environment.h"
#include "platform/ProcessArguments.h"
#include "platform/log/Log.h"
#include "startup/GlobalState.h"

using namespace nimbrel;

// The arguments are stored first because initGlobalState gets them back through processArguments.
// The error itself goes only to the log; the caller sees 1, or 0 on success.
extern "C" int nimbrel_init(uintptr_t argc, char** argv) {
  platform::keepProcessArguments({argv, std::size_t(argc)});
  const Result<void> started = startup::initGlobalState(platform::processArguments(), platform::processEnvironment());
  if (started) return 0;
  log(Level::error, defaultScope, "failed to initialize nimbrel error={}", started.error());
  return 1;
}
