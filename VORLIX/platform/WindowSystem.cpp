#include "platform/WindowSystem.h"

#include <algorithm>

namespace vorlix {
namespace {

class EmptyDesktop final : public WindowSystem {
 public:
  std::vector<PlatformWindow*> windows() const override { return {}; }
  PlatformWindow* keyWindow() const override { return nullptr; }
  PlatformWindow* mainWindow() const override { return nullptr; }
  bool isActive() const override { return false; }
  void activate() override {}
  std::vector<Screen> screens() const override { return {}; }
  std::optional<Screen> mainScreen() const override { return std::nullopt; }
};

WindowSystem*& installed() {
  static WindowSystem* system = nullptr;
  return system;
}

}  // namespace

PlatformWindow* WindowSystem::window(WindowId id) const {
  const std::vector<PlatformWindow*> all = windows();
  const auto found = std::ranges::find_if(all, [id](const PlatformWindow* window) { return window->id() == id; });
  return found == all.end() ? nullptr : *found;
}

WindowSystem& WindowSystem::shared() {
  static EmptyDesktop empty;
  WindowSystem* const system = installed();
  return system != nullptr ? *system : empty;
}

void WindowSystem::install(WindowSystem* system) { installed() = system; }

}  // namespace vorlix
