/*
 * Gives the fakes their tab grouping and the installed desktop's answers. Groups are found by
 * window id through TabGroup::of, while the shared pointer in each FakeTabbing keeps the group
 * alive, so joining and leaving must update both.
 */
#include "platform/testing/FakeWindowSystem.h"

namespace vorlix::testing {

WindowId nextFakeWindowId() {
  // Counts up from 1 without a lock, so windows must not be created on several threads at once.
  static std::uint64_t last = 0;
  return WindowId{++last};
}

bool FakeTabbing::addTab(PlatformWindow& self, PlatformWindow& window, TabOrdering ordering) {
  if (self.tabbingMode() == TabbingMode::disallowed || window.tabbingMode() == TabbingMode::disallowed) {
    return TabGroup::refuseAdd("a window disallows tabbing");
  }
  TabGroup* group = TabGroup::of(self.id());
  if (group == nullptr) {
    tabs_ = std::make_shared<TabGroup>(self.id());
    group = tabs_.get();
  }
  TabGroup* const before = TabGroup::of(window.id());
  // A window leaves its old group before it joins another, but one already in this group is not
  // removed first.
  if (before != nullptr && before != group) before->remove(window.id());
  if (!group->add(window.id(), ordering, self.id())) return false;
  if (auto* const joined = dynamic_cast<FakeTabbing*>(&window)) joined->tabs_ = tabs_;
  return true;
}

void FakeTabbing::leaveTabs(WindowId self) {
  if (TabGroup* const group = TabGroup::of(self)) group->remove(self);
  tabs_ = nullptr;
}

FakeWindowSystem::FakeWindowSystem() { WindowSystem::install(this); }

FakeWindowSystem::~FakeWindowSystem() { WindowSystem::install(nullptr); }

std::optional<Screen> FakeWindowSystem::mainScreen() const {
  if (key != nullptr) {
    if (std::optional<Screen> screen = key->screen()) return screen;
  }
  // Reached when there is no key window or it is on no screen.
  if (screenList.empty()) return std::nullopt;
  return screenList.front();
}

void FakeWindowSystem::remove(const PlatformWindow& window) {
  std::erase(windowList, &window);
  if (key == &window) key = nullptr;
  if (main == &window) main = nullptr;
}

Screen fakeScreen(Size size, double panel) {
  // A size of 1000 by 800 with a panel of 25 gives a visible height of 775 from the same origin.
  return Screen{1, Rect{{0, 0}, size}, Rect{{0, 0}, {size.width, size.height - panel}}};
}

}  // namespace vorlix::testing
