#include "terminal/addons/PerSurfaceRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/SurfaceViewModel.h"
#include "terminal/addons/PerSurfaceManager.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/PaneAddOns.h"

namespace vorlix {
namespace {

using testing::TerminalWindows;

// What the registry did to which controller, in order.
struct Event {
  std::string what;
  int controller;

  friend bool operator==(const Event&, const Event&) = default;
};

void PrintTo(const Event& event, std::ostream* out) { *out << event.what << " #" << event.controller; }

class RecordedController final : public PerSurfaceController {
 public:
  RecordedController(int number, std::vector<Event>& events) : number(number), events_(events) {}

  void teardown() override { events_.push_back({"teardown", number}); }
  void refresh() override { events_.push_back({"refresh", number}); }

  const int number;

 private:
  std::vector<Event>& events_;
};

class RecordedManager final : public PerSurfaceManager<RecordedController> {
 public:
  RecordedManager()
      : PerSurfaceManager([this](const std::shared_ptr<SurfaceViewModel>& surface) {
          made.push_back(surface.get());
          events.push_back({"make", ++count});
          return std::make_shared<RecordedController>(count, events);
        }) {}

  // The number of the controller of `surface`, 0 for none.
  int numberOf(const std::shared_ptr<SurfaceViewModel>& surface) const {
    const std::shared_ptr<RecordedController> found = controller(surface);
    return found ? found->number : 0;
  }

  std::vector<Event> events;
  std::vector<const SurfaceViewModel*> made;
  int count = 0;
};

TEST(PerSurfaceRegistry, SyncsMakeRefreshAndTearDownByTheListedPanes) {
  TerminalWindows windows;
  const std::shared_ptr<SurfaceViewModel> a = windows.pane();
  const std::shared_ptr<SurfaceViewModel> b = windows.pane();
  RecordedManager manager;
  PerSurfaceRegistry<RecordedController>& registry = manager.registry;

  registry.sync({a, b});
  EXPECT_EQ(manager.events, (std::vector<Event>{{"make", 1}, {"make", 2}})) << "in list order";
  EXPECT_EQ(manager.made, (std::vector<const SurfaceViewModel*>{a.get(), b.get()}));

  manager.events.clear();
  registry.sync({b, a});
  EXPECT_EQ(manager.events, (std::vector<Event>{{"refresh", 2}, {"refresh", 1}})) << "no make for a known pane";

  manager.events.clear();
  registry.sync({b});
  EXPECT_EQ(manager.events, (std::vector<Event>{{"teardown", 1}, {"refresh", 2}}));
  EXPECT_EQ(manager.numberOf(a), 0);

  manager.events.clear();
  registry.sync({a, b});
  EXPECT_EQ(manager.events, (std::vector<Event>{{"make", 3}, {"refresh", 2}})) << "a returning pane gets a new one";
  EXPECT_EQ(manager.numberOf(a), 3);

  manager.events.clear();
  registry.sync({});
  ASSERT_EQ(manager.events.size(), 2u);
  EXPECT_EQ(std::ranges::count(manager.events, Event{"teardown", 2}), 1);
  EXPECT_EQ(std::ranges::count(manager.events, Event{"teardown", 3}), 1);
  EXPECT_TRUE(registry.controllers.empty());
}

TEST(PerSurfaceRegistry, TheLookupNeverMakesAControllerAndTheRegistryDropsWhatItTearsDown) {
  TerminalWindows windows;
  const std::shared_ptr<SurfaceViewModel> pane = windows.pane();
  RecordedManager manager;
  EXPECT_EQ(manager.controller(pane), nullptr);
  EXPECT_TRUE(manager.events.empty());

  manager.registry.sync({pane});
  const std::weak_ptr<RecordedController> held = manager.controller(pane);
  manager.registry.sync({});
  EXPECT_TRUE(held.expired());
}

// A gone pane's address may be reused by a new one; the new pane is still
// another pane.
TEST(PerSurfaceRegistry, APaneMadeWhereAGoneOneLayGetsItsOwnController) {
  TerminalWindows windows;
  RecordedManager manager;
  std::shared_ptr<SurfaceViewModel> pane = windows.pane();
  manager.registry.sync({pane});
  std::weak_ptr<SurfaceViewModel> gone = pane;
  pane.reset();
  ASSERT_TRUE(gone.expired());

  const std::shared_ptr<SurfaceViewModel> next = windows.pane();
  manager.registry.sync({next});
  EXPECT_EQ(manager.numberOf(next), 2);
  EXPECT_EQ(manager.events.back(), (Event{"make", 2}));
  EXPECT_EQ(manager.registry.controllers.size(), 1u);
}

// The registry in its slot of the windows' hook while it lives.
class InstalledRegistry {
 public:
  explicit InstalledRegistry(PaneAddOnRegistry& registry) {
    PaneAddOns::shared().install(PaneAddOns::Registry::exitCodeChevron, &registry);
  }
  ~InstalledRegistry() { PaneAddOns::shared().install(PaneAddOns::Registry::exitCodeChevron, nullptr); }
  InstalledRegistry(const InstalledRegistry&) = delete;
  InstalledRegistry& operator=(const InstalledRegistry&) = delete;
};

TEST(PerSurfaceManager, ATreeChangeInOneWindowKeepsTheControllersOfAnothersPanes) {
  TerminalWindows windows;
  RecordedManager manager;
  const InstalledRegistry installed(manager.registry);
  const auto first = windows.open();
  const auto second = windows.open();
  const std::shared_ptr<SurfaceViewModel> kept = second->focusedSurface();
  const int keptNumber = manager.numberOf(kept);
  ASSERT_NE(keptNumber, 0);

  const std::shared_ptr<SurfaceViewModel> added =
      first->newSplit(*first->focusedSurface(), SplitInsertDirection::right);
  ASSERT_NE(added, nullptr);
  EXPECT_NE(manager.numberOf(added), 0);
  manager.syncAll();
  EXPECT_EQ(manager.numberOf(kept), keptNumber);
  EXPECT_EQ(std::ranges::count(manager.events, Event{"teardown", keptNumber}), 0);

  second->setSurfaceTree(SurfaceTree());
  EXPECT_EQ(manager.numberOf(kept), 0);
  EXPECT_EQ(std::ranges::count(manager.events, Event{"teardown", keptNumber}), 1);
  EXPECT_NE(manager.numberOf(added), 0);
}

}  // namespace
}  // namespace vorlix
