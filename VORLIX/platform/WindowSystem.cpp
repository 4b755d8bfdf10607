#include "platform/WindowSystem.h"

#include <algorithm>

#include "base/ScreenConstraint.h"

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

// The offset of each cascaded window from the one before.
constexpr double cascade_offset = 22;

}  // namespace

bool PlatformWindow::moveTabbedWindow(PlatformWindow& window, TabOrdering ordering) {
  TabGroup* const group = tabGroup();
  return group != nullptr && group == window.tabGroup() && group->move(window.id(), ordering, id());
}

void PlatformWindow::constrainToScreen() {
  if (const std::optional<Screen> on = screen()) setFrame(vorlix::constrainToScreen(frame(), on->visibleFrame), true);
}

CascadeStep cascadeStep(const Rect& frame, Point point, const std::optional<Rect>& visibleFrame) {
  Rect placed = frame;
  if (point != Point{}) {
    placed.origin = {point.x, point.y - frame.size.height};
    if (visibleFrame) placed = constrainToScreen(placed, *visibleFrame);
  }
  return {placed, {placed.minX() + cascade_offset, placed.maxY() - cascade_offset}};
}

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
