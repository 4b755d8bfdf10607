/*
 * Registers two state entries with the test control, one on the progress of the launch and one on
 * the instance's lock and handover. Both read the delegate anew whenever they are asked, so they
 * give the state of that moment.
 */
#include "ui/app/LaunchReadout.h"

#include "agent/mcp/AgentMCPServerBridge.h"
#include "shell/AppDelegate.h"
#include "ui/app/TestControl.h"

namespace vorlix::ui {

void addLaunchReadout(const AppDelegate& delegate) {
  TestControl::addStateProvider("launch", [&delegate] {
    const LaunchSequence& launch = delegate.launchSequence();
    // Made as an array, so that with no unbound names the key holds an empty list and not null.
    Json not_in_build = Json::array();
    for (const std::string_view name : launch.unboundNames()) not_in_build.push_back(std::string(name));
    return Json{{"finished", launch.finished.get()},
                {"deferredDone", launch.deferredDone.get()},
                {"activated", delegate.applicationHasBecomeActive},
                {"safeMode", delegate.crashSentinel().safeMode()},
                {"notInBuild", std::move(not_in_build)}};
  });
  TestControl::addStateProvider("instance", [&delegate] {
    return Json{{"lockBound", delegate.mcpBridge().isBound()}, {"handoverBound", delegate.handoverBound()}};
  });
}

}  // namespace vorlix::ui
