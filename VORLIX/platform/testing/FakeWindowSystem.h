#pragma once

// The desktop of tests: windows whose state is fields the test sets, and a
// window system listing the windows the test adds. Requests a window gets
// are counted. While a FakeWindowSystem lives it is the installed one; when
// it goes the empty desktop is.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/WindowSystem.h"

namespace vorlix::testing {

// A window identifier no fake window of the process had before.
WindowId nextFakeWindowId();

// The tab group a fake window shares with its tabs, as the interface's
// frames are shared by their pages; each window keeps its own frame.
class FakeTabbing {
 public:
  virtual ~FakeTabbing() = default;

 protected:
  bool addTab(PlatformWindow& self, PlatformWindow& window, TabOrdering ordering);
  void leaveTabs(WindowId self);
  static void selectTab(WindowId self) {
    if (TabGroup* const group = TabGroup::of(self)) group->select(self);
  }

 private:
  std::shared_ptr<TabGroup> tabs_;
};

// The fields and counters of a fake window over any window interface.
template <class Base = PlatformWindow>
class FakeWindowOf : public Base, public FakeTabbing {
 public:
  explicit FakeWindowOf(WindowId id = nextFakeWindowId()) : windowId(id) {}

  WindowId id() const override { return windowId; }
  Rect frame() const override { return windowFrame; }
  void setFrame(const Rect& frame, bool) override {
    windowFrame = frame;
    contentArea = frame.size;
    ++setFrames;
  }
  std::optional<Screen> screen() const override { return onScreen; }
  Size contentSize() const override { return contentArea; }
  // Without decorations the content is the whole frame, whose top left stays.
  void setContentSize(Size size) override {
    windowFrame.origin.y += windowFrame.size.height - size.height;
    windowFrame.size = size;
    contentArea = size;
  }
  void center() override {
    ++centers;
    if (!onScreen) return;
    const Rect& visible = onScreen->visibleFrame;
    windowFrame.origin = {visible.minX() + (visible.size.width - windowFrame.size.width) / 2,
                          visible.minY() + (visible.size.height - windowFrame.size.height) / 2};
  }

  bool isVisible() const override { return visible; }
  bool isKey() const override { return key; }
  bool isMain() const override { return main; }
  bool isMiniaturized() const override { return miniaturized; }
  bool isFullScreen() const override { return fullScreen; }
  bool isOcclusionVisible() const override { return occlusionVisible; }
  bool isDecorated() const override { return decorated; }

  std::string title() const override { return windowTitle; }
  void setTitle(std::string title) override { windowTitle = std::move(title); }
  WindowLevel level() const override { return windowLevel; }
  void setLevel(WindowLevel level) override { windowLevel = level; }
  TabbingMode tabbingMode() const override { return tabbing; }
  void setTabbingMode(TabbingMode mode) override { tabbing = mode; }
  bool isRestorable() const override { return restorable; }
  void setRestorable(bool on) override { restorable = on; }
  std::string identifier() const override { return windowIdentifier; }
  void setIdentifier(std::string identifier) override { windowIdentifier = std::move(identifier); }

  bool addTabbedWindow(PlatformWindow& window, TabOrdering ordering) override { return addTab(*this, window, ordering); }
  void removeFromTabGroup() override { leaveTabs(windowId); }
  // Cascades as the desktop's windows do, recording the points asked for.
  Point cascadeTopLeftFromPoint(Point point) override {
    cascadePoints.push_back(point);
    const CascadeStep step =
        cascadeStep(windowFrame, point, onScreen ? std::optional(onScreen->visibleFrame) : std::nullopt);
    windowFrame = step.frame;
    return step.next;
  }

  void close() override {
    ++closes;
    visible = false;
    leaveTabs(windowId);
  }
  // Both bring its tab to the front of its group, as the desktop's do.
  void orderFront() override {
    ++orderFronts;
    visible = true;
    selectTab(windowId);
  }
  void makeKey() override {
    ++makeKeys;
    key = true;
    selectTab(windowId);
  }
  void deminiaturize() override {
    ++deminiaturizes;
    miniaturized = false;
  }
  void zoom() override { maximized = !maximized; }

  WindowId windowId;
  Rect windowFrame{{0, 0}, {800, 600}};
  Size contentArea{800, 600};
  std::optional<Screen> onScreen;
  bool visible = false;
  bool key = false;
  bool main = false;
  bool miniaturized = false;
  bool maximized = false;
  bool fullScreen = false;
  bool occlusionVisible = true;
  bool decorated = true;
  std::string windowTitle;
  WindowLevel windowLevel = WindowLevel::normal;
  TabbingMode tabbing = TabbingMode::automatic;
  bool restorable = false;
  std::string windowIdentifier;
  std::vector<Point> cascadePoints;

  int setFrames = 0;
  int centers = 0;
  int closes = 0;
  int orderFronts = 0;
  int makeKeys = 0;
  int deminiaturizes = 0;
};

using FakePlatformWindow = FakeWindowOf<>;

class FakeWindowSystem final : public WindowSystem {
 public:
  FakeWindowSystem();
  ~FakeWindowSystem() override;
  FakeWindowSystem(const FakeWindowSystem&) = delete;
  FakeWindowSystem& operator=(const FakeWindowSystem&) = delete;

  std::vector<PlatformWindow*> windows() const override { return windowList; }
  PlatformWindow* keyWindow() const override { return key; }
  PlatformWindow* mainWindow() const override { return main; }
  bool isActive() const override { return active; }
  void activate() override {
    ++activations;
    active = true;
  }
  std::vector<Screen> screens() const override { return screenList; }
  std::optional<Screen> mainScreen() const override;

  // Appends it to the window order; removing it forgets it as key and main.
  void add(PlatformWindow& window) { windowList.push_back(&window); }
  void remove(const PlatformWindow& window);

  std::vector<PlatformWindow*> windowList;
  PlatformWindow* key = nullptr;
  PlatformWindow* main = nullptr;
  bool active = true;
  std::vector<Screen> screenList;
  int activations = 0;
};

// A screen of `size` at the origin whose top `panel` points are reserved.
Screen fakeScreen(Size size, double panel = 0);

}  // namespace vorlix::testing
