#pragma once

// The quick terminal's window in tests, and a desktop of screens the test
// sets. The window's animations wait until the test finishes them, so a
// test can act during a slide; the frame it asked for is applied then.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/testing/FakeFullscreenWindow.h"
#include "platform/testing/FakeWindowSystem.h"
#include "terminal/quick/QuickTerminalWindowView.h"

namespace vorlix::testing {

class FakeQuickTerminalWindowView final : public FakeWindowOf<QuickTerminalWindowView> {
 public:
  struct Animation {
    Rect frame;
    double alpha;
    std::chrono::duration<double> duration;
    std::function<void()> done;
  };

  void setContent(const TerminalContent&) override { ++contents; }
  std::optional<Size> intrinsicContentSize() const override { return std::nullopt; }
  void toggleFloatingPane(const std::function<std::shared_ptr<SurfaceViewModel>()>&) override {}

  // Tells the delegate of a new size, as the desktop does.
  void setFrame(const Rect& frame, bool display) override {
    const Size before = windowFrame.size;
    FakeWindowOf::setFrame(initialFrame.value_or(frame), display);
    if (delegate != nullptr && windowFrame.size != before) delegate->windowDidResize();
  }

  std::shared_ptr<FullscreenWindow> fullscreenWindow() override {
    if (fullscreen == nullptr) fullscreen = std::make_shared<FakeFullscreenWindow>(windowId);
    return fullscreen;
  }

  std::optional<QuickTerminalDisplay> display() const override { return onDisplay; }
  void setAlpha(double value) override { alpha = value; }
  void animate(const Rect& frame, double toAlpha, std::chrono::duration<double> duration,
               std::function<void()> done) override {
    if (running) finishAnimation();
    running = Animation{frame, toAlpha, duration, std::move(done)};
  }
  // Ends the running slide where it was going.
  void finishAnimation() {
    Animation ended = std::move(*running);
    running.reset();
    FakeWindowOf::setFrame(ended.frame, true);
    alpha = ended.alpha;
    if (ended.done) ended.done();
  }
  void orderOut() override {
    ++orderOuts;
    visible = false;
    key = false;
  }
  void makeKey() override {
    FakeWindowOf::makeKey();
    if (delegate != nullptr) delegate->windowDidBecomeKey();
  }
  // The keyboard goes to another window.
  void resignKey() {
    key = false;
    if (delegate != nullptr) delegate->windowDidResignKey();
  }
  bool hasAttachedSheet() const override { return attachedSheet; }
  void setInitialFrame(std::optional<Rect> frame) override { initialFrame = frame; }
  void showWarningSheet(std::string message, std::string informative) override {
    warnings.emplace_back(std::move(message), std::move(informative));
  }

  std::optional<QuickTerminalDisplay> onDisplay;
  std::shared_ptr<FakeFullscreenWindow> fullscreen;
  double alpha = 1;
  std::optional<Animation> running;
  std::optional<Rect> initialFrame;
  bool attachedSheet = false;
  int contents = 0;
  int orderOuts = 0;
  std::vector<std::pair<std::string, std::string>> warnings;
};

class FakeQuickTerminalDesktop final : public QuickTerminalDesktop {
 public:
  std::vector<QuickTerminalDisplay> displays() const override { return screens; }
  std::optional<QuickTerminalDisplay> mainDisplay() const override {
    if (screens.empty()) return std::nullopt;
    return screens.front();
  }
  std::optional<Point> pointer() const override { return pointerAt; }

  std::vector<QuickTerminalDisplay> screens;
  std::optional<Point> pointerAt;
};

}  // namespace vorlix::testing
