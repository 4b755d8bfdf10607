#pragma once

// The terminal command palette over a window's terminal area: the agent's
// commands when it opened for the agent, then the terminal commands taken
// on opening; a sentence typed for the agent adds the offer to send it
// there.

#include "terminal/windows/TerminalViewModel.h"
#include "ui/terminal/palette/PaletteOverlay.h"

namespace vorlix {
class PaletteSettingOverrides;
}  // namespace vorlix

namespace vorlix::ui {

class TerminalCommandPaletteView final : public PaletteOverlay {
 public:
  // Its object name, by which readers find it among a window's children.
  static constexpr const char* widgetName = "terminalCommandPalette";

  // `context` says for whom it opens; the setting commands change the
  // shared overrides.
  TerminalCommandPaletteView(Published<bool>& isPresented, const Published<CommandPaletteContext>& context, App& app,
                             PaneSource pane, QWidget& area, QWidget* parent);

  // The overrides the setting commands change from the next opening on.
  void setSettingOverrides(PaletteSettingOverrides& overrides) { overrides_ = &overrides; }

 protected:
  CommandPaletteSetup setupFor(const std::shared_ptr<SurfaceViewModel>& pane) override;

 private:
  const Published<CommandPaletteContext>& context_;
  PaletteSettingOverrides* overrides_;
};

}  // namespace vorlix::ui
