#pragma once

// A terminal window of tests: a fake desktop window that records the content
// it is given, answers its natural size from a field, counts the floating
// pane's toggles and the labels it is given, tells its delegate when it
// closes, and goes fullscreen through a fake fullscreen window. It keeps the
// menus it pops up and the comparisons it shows, and its layout pickers are
// popovers shown until closed.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Menu.h"
#include "base/testing/FakeFullscreenWindow.h"
#include "platform/testing/FakeWindowSystem.h"
#include "terminal/windows/TerminalWindowView.h"

namespace vorlix::testing {

class FakeTerminalWindowView final : public FakeWindowOf<TerminalWindowView> {
 public:
  // What setContent was given, without the references.
  struct Content {
    const TerminalViewModel* viewModel;
    const TerminalViewDelegate* delegate;
    std::optional<Size> initialContentSize;
  };

  void setContent(const TerminalContent& content) override {
    contents.push_back({&content.viewModel, &content.delegate, content.initialContentSize});
  }
  std::optional<Size> intrinsicContentSize() const override { return naturalSize; }

  // Makes the pane on the first toggle, then shows and hides it in turn.
  void toggleFloatingPane(const std::function<std::shared_ptr<SurfaceViewModel>()>& make) override {
    ++floatingToggles;
    if (floatingPane == nullptr) {
      floatingPane = make();
      floatingPaneShown = floatingPane != nullptr;
      return;
    }
    floatingPaneShown = !floatingPaneShown;
  }

  void setKeyEquivalent(std::string text) override {
    ++keyEquivalentAssignments;
    keyEquivalent = std::move(text);
  }

  void tabColorDidChange() override { ++tabColorDotRebuilds; }
  void showBackground(const WindowBackground&) override { ++backgroundsShown; }

  // None while `fullscreenCapable` is false.
  std::shared_ptr<FullscreenWindow> fullscreenWindow() override {
    if (!fullscreenCapable) return nullptr;
    if (fullscreen == nullptr) fullscreen = std::make_shared<FakeFullscreenWindow>(windowId);
    return fullscreen;
  }

  struct PoppedMenu {
    std::shared_ptr<Menu> menu;
    Point point;
  };
  void popUpMenu(std::shared_ptr<Menu> menu, Point point) override { poppedMenus.push_back({std::move(menu), point}); }

  // Shown until closed, by the window or by its dismiss action.
  class FakePopover final : public WindowPopover {
   public:
    explicit FakePopover(int& open) : open_(open) { ++open_; }
    ~FakePopover() override { close(); }
    FakePopover(const FakePopover&) = delete;
    FakePopover& operator=(const FakePopover&) = delete;
    bool isShown() const override { return shown_; }
    void close() override {
      if (std::exchange(shown_, false)) --open_;
    }

   private:
    int& open_;
    bool shown_ = true;
  };
  struct PickerShown {
    std::weak_ptr<TerminalController> controller;
    std::function<void()> dismiss;
    Point anchor;
  };
  std::unique_ptr<WindowPopover> showLayoutPicker(std::weak_ptr<TerminalController> controller,
                                                  std::function<void()> dismiss, Point anchor) override {
    pickersShown.push_back({std::move(controller), std::move(dismiss), anchor});
    return std::make_unique<FakePopover>(openPickers);
  }

  struct Comparison {
    const SurfaceViewModel* left;
    const SurfaceViewModel* right;
  };
  void showPaneComparison(SurfaceViewModel& left, SurfaceViewModel& right) override {
    comparisons.push_back({&left, &right});
  }

  // Edits in place while `editsTitles`; records the tabs asked for.
  bool beginEditingTabTitle(WindowId tab) override {
    titleEdits.push_back(tab);
    return editsTitles;
  }
  void toggleTabOverview() override { ++tabOverviews; }

  // Every pane the same size.
  std::optional<Size> paneSize(const SurfaceViewModel&) const override { return paneSizes; }

  bool hasFocusedView() const override { return focusedView; }
  bool isFirstResponder(const SurfaceViewModel& pane) const override {
    return firstResponder == nullptr || firstResponder == &pane;
  }

  void close() override {
    if (!isClosing) beginClosing();
    FakeWindowOf::close();
    // A closed window has no delegate left to tell.
    if (TerminalWindowDelegate* const told = std::exchange(delegate, nullptr)) told->windowWillClose();
    if (onClose) onClose();
  }

  std::vector<Content> contents;
  std::vector<WindowId> titleEdits;
  bool editsTitles = false;
  int tabOverviews = 0;
  std::vector<PoppedMenu> poppedMenus;
  std::vector<PickerShown> pickersShown;
  int openPickers = 0;
  std::vector<Comparison> comparisons;
  std::optional<Size> naturalSize;
  std::optional<Size> paneSizes;
  int floatingToggles = 0;
  int keyEquivalentAssignments = 0;
  int tabColorDotRebuilds = 0;
  int backgroundsShown = 0;
  std::shared_ptr<SurfaceViewModel> floatingPane;
  bool floatingPaneShown = false;
  // None: every pane counts as the first responder.
  const SurfaceViewModel* firstResponder = nullptr;
  // False: the focus is on the window, in none of its views.
  bool focusedView = true;
  std::shared_ptr<FakeFullscreenWindow> fullscreen;
  bool fullscreenCapable = true;
  // After the delegate heard of the close.
  std::function<void()> onClose;
};

}  // namespace vorlix::testing
