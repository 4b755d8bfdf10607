#include "platform/testing/FakeWindowSystem.h"

namespace vorlix::testing {

WindowId nextFakeWindowId() {
  static std::uint64_t last = 0;
  return WindowId{++last};
}

FakeWindowSystem::FakeWindowSystem() { WindowSystem::install(this); }

FakeWindowSystem::~FakeWindowSystem() { WindowSystem::install(nullptr); }

std::optional<Screen> FakeWindowSystem::mainScreen() const {
  if (key != nullptr) {
    if (std::optional<Screen> screen = key->screen()) return screen;
  }
  if (screenList.empty()) return std::nullopt;
  return screenList.front();
}

void FakeWindowSystem::remove(const PlatformWindow& window) {
  std::erase(windowList, &window);
  if (key == &window) key = nullptr;
  if (main == &window) main = nullptr;
}

Screen fakeScreen(Size size, double panel) {
  return Screen{1, Rect{{0, 0}, size}, Rect{{0, 0}, {size.width, size.height - panel}}};
}

}  // namespace vorlix::testing
