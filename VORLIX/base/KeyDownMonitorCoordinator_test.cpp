/*
 * Exercises the coordinator with handlers that record their calls in a vector, so both the order
 * of the walk and the event each handler saw can be compared. Most tests build a local
 * coordinator, which keeps registrations from leaking between them, as there is no way to
 * unregister. The installer is replaced by a lambda that captures the dispatcher or counts calls,
 * and calling that dispatcher stands for a key press from the platform.
 */
#include "base/KeyDownMonitorCoordinator.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vorlix::KeyDownEvent;
using vorlix::KeyDownMonitorCoordinator;
using Priority = KeyDownMonitorCoordinator::Priority;

// A handler that notes its name and the text it saw, then passes the event.
KeyDownMonitorCoordinator::Handler noting(std::vector<std::string>& seen, std::string name) {
  // The vector is captured by reference and must be alive whenever the handler runs; the name is
  // copied.
  return [&seen, name](KeyDownEvent event) -> std::optional<KeyDownEvent> {
    seen.push_back(name + ":" + event.text);
    return event;
  };
}

// 38 is the evdev code of the A key, 30, plus 8. The other fields keep their defaults, so two
// calls give equal events.
KeyDownEvent keyA() { return {.keycode = 38, .text = "a"}; }

// Registered as 100, 400, 200, 350, 200 and walked as 400, 350, 200, 200, 100. The two broadcast
// handlers carry different names to show that equal priorities keep their order.
TEST(KeyDownMonitorCoordinator, HigherPrioritiesRunFirstAndEqualOnesInRegistrationOrder) {
  KeyDownMonitorCoordinator coordinator;
  std::vector<std::string> seen;
  coordinator.registerHandler(Priority::appFallback, noting(seen, "fallback"));
  coordinator.registerHandler(Priority::customShortcuts, noting(seen, "custom"));
  coordinator.registerHandler(Priority::broadcastInput, noting(seen, "broadcast1"));
  coordinator.registerHandler(Priority::dictationHotkey, noting(seen, "dictation"));
  coordinator.registerHandler(Priority::broadcastInput, noting(seen, "broadcast2"));
  EXPECT_EQ(coordinator.dispatch(keyA()), keyA());
  EXPECT_EQ(seen, (std::vector<std::string>{"custom:a", "dictation:a", "broadcast1:a", "broadcast2:a", "fallback:a"}));
  std::vector<int> priorities;
  for (const auto& entry : coordinator.entries()) priorities.push_back(entry.priority);
  EXPECT_EQ(priorities, (std::vector<int>{400, 350, 200, 200, 100}));
}

// The handler at 350 returns nothing, so those at 345 and 100 are not called and the dispatch
// itself gives nothing.
TEST(KeyDownMonitorCoordinator, ASwallowingHandlerStopsTheWalk) {
  KeyDownMonitorCoordinator coordinator;
  std::vector<std::string> seen;
  coordinator.registerHandler(Priority::customShortcuts, noting(seen, "custom"));
  coordinator.registerHandler(Priority::dictationHotkey, [](KeyDownEvent) -> std::optional<KeyDownEvent> {
    return std::nullopt;
  });
  coordinator.registerHandler(Priority::handsFreeHotkey, noting(seen, "handsFree"));
  coordinator.registerHandler(Priority::appFallback, noting(seen, "fallback"));
  EXPECT_EQ(coordinator.dispatch(keyA()), std::nullopt);
  EXPECT_EQ(seen, std::vector<std::string>{"custom:a"});
}

// The fallback is registered first but runs second, at 100 after 300, so it notes "b" and not the
// "a" that was dispatched.
TEST(KeyDownMonitorCoordinator, AReplacedEventReachesTheNextHandlersAndTheEnd) {
  KeyDownMonitorCoordinator coordinator;
  std::vector<std::string> seen;
  coordinator.registerHandler(Priority::appFallback, noting(seen, "fallback"));
  coordinator.registerHandler(Priority::standardEditShortcuts, [](KeyDownEvent event) -> std::optional<KeyDownEvent> {
    event.keycode = 56;
    event.text = "b";
    return event;
  });
  const std::optional<KeyDownEvent> delivered = coordinator.dispatch(keyA());
  ASSERT_TRUE(delivered);
  EXPECT_EQ(delivered->text, "b");
  EXPECT_EQ(delivered->keycode, 56u);
  EXPECT_EQ(seen, std::vector<std::string>{"fallback:b"});
}

// Setting the installer with no handlers installs nothing; the first registration does. The
// dispatcher was handed over when only the fallback existed, yet it runs all three handlers,
// because it looks up the entries at each press.
TEST(KeyDownMonitorCoordinator, TheFirstRegistrationInstallsTheOnlyMonitor) {
  KeyDownMonitorCoordinator coordinator;
  std::vector<KeyDownMonitorCoordinator::Dispatcher> installed;
  coordinator.useMonitorInstaller([&](KeyDownMonitorCoordinator::Dispatcher dispatcher) {
    installed.push_back(std::move(dispatcher));
  });
  EXPECT_TRUE(installed.empty());
  std::vector<std::string> seen;
  coordinator.registerHandler(Priority::appFallback, noting(seen, "fallback"));
  coordinator.registerHandler(Priority::customShortcuts, noting(seen, "custom"));
  coordinator.registerHandler(Priority::broadcastInput, noting(seen, "broadcast"));
  ASSERT_EQ(installed.size(), 1u);
  EXPECT_EQ(installed.front()(keyA()), keyA());
  EXPECT_EQ(seen, (std::vector<std::string>{"custom:a", "broadcast:a", "fallback:a"}));
}

// The installer runs as soon as it is given, since a handler is waiting. The registration after it
// must leave the count at 1.
TEST(KeyDownMonitorCoordinator, AnInstallerArrivingAfterRegistrationsInstallsAtOnce) {
  KeyDownMonitorCoordinator coordinator;
  std::vector<std::string> seen;
  coordinator.registerHandler(Priority::appFallback, noting(seen, "fallback"));
  int installs = 0;
  coordinator.useMonitorInstaller([&](KeyDownMonitorCoordinator::Dispatcher) { ++installs; });
  coordinator.registerHandler(Priority::appFallback, noting(seen, "fallback2"));
  EXPECT_EQ(installs, 1);
}

// The dispatcher is moved out of the block so that it survives the coordinator. While the
// coordinator lives, its handler swallows the press; afterwards the weak pointer no longer locks
// and the same press comes back unchanged.
TEST(KeyDownMonitorCoordinator, AMonitorOutlivingItsCoordinatorLetsEventsPass) {
  KeyDownMonitorCoordinator::Dispatcher monitor;
  {
    KeyDownMonitorCoordinator coordinator;
    coordinator.useMonitorInstaller([&](KeyDownMonitorCoordinator::Dispatcher dispatcher) {
      monitor = std::move(dispatcher);
    });
    coordinator.registerHandler(Priority::customShortcuts, [](KeyDownEvent) -> std::optional<KeyDownEvent> {
      return std::nullopt;
    });
    EXPECT_EQ(monitor(keyA()), std::nullopt);
  }
  EXPECT_EQ(monitor(keyA()), keyA());
}

// The walk goes over a copy of the entries, so growing the list from inside a handler invalidates
// nothing. The late handler is therefore not called for the press that added it, but it is in the
// list for the next one.
TEST(KeyDownMonitorCoordinator, AHandlerMayRegisterAnotherWhileItRuns) {
  KeyDownMonitorCoordinator coordinator;
  std::vector<std::string> seen;
  coordinator.registerHandler(Priority::customShortcuts, [&](KeyDownEvent event) -> std::optional<KeyDownEvent> {
    coordinator.registerHandler(Priority::appFallback, noting(seen, "late"));
    return event;
  });
  EXPECT_EQ(coordinator.dispatch(keyA()), keyA());
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(coordinator.entries().size(), 2u);
}

}  // namespace
