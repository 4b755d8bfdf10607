#pragma once

// The quick switcher over a window's terminal area: every pane, project,
// folder entry and command it can switch to, gathered once on opening.

#include "ui/terminal/palette/PaletteOverlay.h"

namespace vorlix::ui {

class QuickSwitcherView final : public PaletteOverlay {
 public:
  // Its object name, by which readers find it among a window's children.
  static constexpr const char* widgetName = "quickSwitcher";

  QuickSwitcherView(Published<bool>& isPresented, App& app, PaneSource pane, QWidget& area, QWidget* parent);

 protected:
  CommandPaletteSetup setupFor(const std::shared_ptr<SurfaceViewModel>& pane) override;
};

}  // namespace vorlix::ui
