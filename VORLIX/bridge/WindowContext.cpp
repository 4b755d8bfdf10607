#include "bridge/WindowContext.h"

#include <utility>

namespace vorlix {
namespace {

// Overrides just the two pure virtual questions; the other answers are the base class's defaults.
class NoController final : public WindowContext {
 public:
  bool commandPaletteIsShowing() const override { return false; }
  bool focusFollowsMouse() const override { return false; }
};

WindowContext::WindowsInOrder& windowsSource() {
  static WindowContext::WindowsInOrder source;
  return source;
}

}  // namespace

const WindowContext& WindowContext::standIn() {
  static const NoController context;
  return context;
}

std::vector<const WindowContext*> WindowContext::windowsInOrder() {
  const WindowsInOrder& source = windowsSource();
  // Calling an empty std::function throws, so an absent source gives an empty list instead.
  return source ? source() : std::vector<const WindowContext*>{};
}

void WindowContext::installWindowsInOrder(WindowsInOrder source) { windowsSource() = std::move(source); }

}  // namespace vorlix
