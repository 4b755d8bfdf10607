#pragma once

// The quick terminal's window controller: one drop-down terminal per
// application that slides in from a screen edge (or appears at the centre)
// above other windows, takes the keyboard, and slides out when toggled,
// when its last pane closes, or, unless configured otherwise, when it loses
// the keyboard. It has split panes but no tabs, remembers its frame per
// display, and gives the application a restorable state of its panes.
//
// Its window is made at the first show and kept, ordered out when hidden,
// for the controller's life. Main thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "bridge/QuickTerminal.h"
#include "terminal/quick/QuickTerminalRestorableState.h"
#include "terminal/quick/QuickTerminalScreenStateCache.h"
#include "terminal/quick/QuickTerminalWindowView.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {

class QuickTerminalController final : public BaseTerminalController {
  struct Private {};

 public:
  // The configuration it reads, again on every change.
  struct QuickConfig {
    QuickConfig() = default;
    explicit QuickConfig(const Config& config);

    QuickTerminalScreen quickTerminalScreen = QuickTerminalScreen::main;
    std::chrono::duration<double> quickTerminalAnimationDuration{0.2};
    bool quickTerminalAutoHide = true;
    // Kept, though a desktop without Spaces gives it nothing to do.
    QuickTerminalSpaceBehavior quickTerminalSpaceBehavior = QuickTerminalSpaceBehavior::move;
    QuickTerminalSize quickTerminalSize;

    friend bool operator==(const QuickConfig&, const QuickConfig&) = default;
  };

  // Where its window comes from, and the screens it chooses among; both
  // outlive the controller.
  struct Host {
    std::function<std::unique_ptr<QuickTerminalWindowView>()> makeWindow;
    const QuickTerminalDesktop* desktop = nullptr;
  };

  // Posted, the controller as sender, right after every change of `visible`.
  static constexpr std::string_view didChangeVisibility = "QuickTerminalDidChangeVisibility";
  // The one variable of its first pane's environment.
  static constexpr std::string_view environmentVariable = "NIMBREL_QUICK_TERMINAL";

  // A restored one starts its panes from `restoring` at its first show, and
  // its new panes carry the quick terminal's environment.
  static std::shared_ptr<QuickTerminalController> create(std::shared_ptr<App> app, QuickTerminalPosition position,
                                                         std::optional<QuickTerminalRestorableState> restoring,
                                                         Host host);
  QuickTerminalController(Private, std::shared_ptr<App> app, QuickTerminalPosition position,
                          std::optional<SurfaceConfiguration> baseConfig,
                          std::optional<QuickTerminalRestorableState> restoring, Host host);
  ~QuickTerminalController() override;

  // The configuration of a new first pane: only the quick terminal's
  // environment.
  static SurfaceConfiguration firstPaneConfiguration();

  QuickTerminalPosition position() const { return position_; }
  // Shown, or sliding in.
  bool visible() const { return visible_; }
  // Whether its state may be saved: not when its panes run a fixed command.
  bool restorable() const { return restorable_; }
  const QuickConfig& quickConfig() const { return quick_config_; }
  const QuickTerminalScreenStateCache& screenStateCache() const { return screen_state_cache_; }
  QuickTerminalWindowView* quickWindow() const { return quick_window_.get(); }

  void toggle();
  // Nothing while visible. Makes its window first, and its first pane when
  // it has none.
  void show();
  // Nothing while hidden.
  void hide();
  // Remembers its frame for its screen, out of fullscreen first when asked.
  void saveScreenState(bool exitFullscreen);
  QuickTerminalRestorableState restorableState() const;
  // Its panes in tree order.
  std::vector<std::shared_ptr<SurfaceViewModel>> panes() const;

  // The overridden operations.
  void focusSurface(const std::shared_ptr<SurfaceViewModel>& pane) override;
  void surfaceTreeDidChange(const SurfaceTree& from, const SurfaceTree& to) override;
  // The last pane is only hidden while its process runs; with its process
  // gone it leaves, and the next show makes a new one.
  void closeSurface(const SurfaceTree::Node& node, bool withConfirmation) override;
  void applyDerivedConfig(const Config& config) override;
  void syncAppearance() override;
  void closeWindow() override { hide(); }
  void revealWindow() override { show(); }
  bool acceptsLayoutPresets() const override { return false; }
  // It places itself at every show.
  void fitWindowToScreen() override {}

  void windowDidResignKey() override;
  void windowDidResize() override;
  // It is never closed: its window is only ordered out.
  bool windowShouldClose() override { return false; }

  // The tab refusal, a sheet on the window.
  void showNoTabsAlert();

 protected:
  void windowDidLoad() override;

 private:
  // The screen its configuration chooses; none leaves it off screen.
  std::optional<QuickTerminalDisplay> chosenDisplay() const;
  std::optional<QuickTerminalDisplay> windowDisplay() const;
  void loadWindow();
  void makeFirstPane();
  void restorePanes(const QuickTerminalRestorableState& state);
  void animateWindowIn();
  void animateWindowOut();
  void makeWindowKey(std::uint8_t retries);
  void setVisible(bool visible);
  void onToggleFullscreen(const Notification& note);
  void onNewTab(const Notification& note);

  const QuickTerminalPosition position_;
  const Host host_;
  bool visible_ = false;
  QuickTerminalScreenStateCache screen_state_cache_;
  QuickConfig quick_config_;
  bool is_handling_resize_ = false;
  const bool restorable_;
  std::optional<QuickTerminalRestorableState> restoration_state_;
  bool window_loaded_ = false;
  std::unique_ptr<QuickTerminalWindowView> quick_window_;
};

}  // namespace vorlix
