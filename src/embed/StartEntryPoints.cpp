// Starting the core, and running the command line's action.

#include <nimbrel/nimbrel.h>

#include <cstdlib>

#include "cli/Action.h"
#include "embed/Guard.h"
#include "platform/Environment.h"
#include "platform/ProcessArguments.h"
#include "platform/gpu/DevicePreparation.h"
#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "startup/GlobalState.h"

using namespace nimbrel;

// Returns 0 once the global state is up and 1 on failure. The arguments are kept first, because
// initGlobalState is given them through processArguments.
extern "C" int nimbrel_init(uintptr_t argc, char** argv) noexcept {
  return embed::guarded(1, error_log::initFailed, [&] {
    platform::keepProcessArguments({argv, std::size_t(argc)});
    const Result<void> started =
        startup::initGlobalState(platform::processArguments(), platform::processEnvironment());
    if (started) return 0;
    error_log::initFailed(started.error());
    return 1;
  });
}

// Reads the action from the global state, so nimbrel_init must have succeeded before. Without an
// action it returns and the application goes on starting; once an action has run, the process
// exits and control does not come back.
extern "C" void nimbrel_cli_try_action(void) noexcept {
  embed::guarded(error_log::cliActionFailed, [] {
    const std::optional<cli::Action> action = startup::globalState().action;
    if (!action) return;
    log(Level::info, defaultScope, "executing CLI action=.{}", cli::actionName(*action));
    const std::optional<platform::AllocatedPath>& resources = startup::globalState().resourcesDir;
    const Result<std::uint8_t> status =
        cli::run(*action, resources ? std::optional(resources->view()) : std::nullopt);
    if (!status) error_log::cliActionFailed(status.error());
    // The crash recording's start-up must not run beside the exit's destructors.
    startup::awaitCrashStart();
    // The action's own status becomes the exit code; an action that failed with an error, logged
    // above, exits with 1.
    std::exit(status ? *status : 1);
  });
}

extern "C" void nimbrel_renderer_prepare(void) noexcept { platform::gpu::prepareChosenDevice(); }
