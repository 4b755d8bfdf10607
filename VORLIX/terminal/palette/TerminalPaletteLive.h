#pragma once

// The terminal command palette over the application's real windows, panes,
// configuration, main menu, project and settings. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "base/MainQueue.h"
#include "terminal/palette/CommandOption.h"
#include "terminal/palette/TerminalPaletteRunner.h"

namespace vorlix {

class Config;
class PaletteSettingOverrides;
class SurfaceViewModel;

// A pane as the palette acts on it: typed into through its core surface,
// split through the controller of its window.
class SurfacePalettePane final : public TerminalPalettePane {
 public:
  explicit SurfacePalettePane(std::shared_ptr<SurfaceViewModel> pane);

  void sendText(const std::string& text) override;
  void pressEnter() override;
  void performBindingAction(const std::string& action) override;
  std::shared_ptr<TerminalPalettePane> splitRight() override;

 private:
  std::weak_ptr<SurfaceViewModel> pane_;
};

// Every family the palette sorts together, with actions that act on
// `pane`. `config` none: no configured entries.
std::vector<CommandOption> liveTerminalPaletteSnapshot(const std::shared_ptr<SurfaceViewModel>& pane,
                                                       const std::shared_ptr<const Config>& config,
                                                       PaletteSettingOverrides& overrides,
                                                       MainQueue& queue = MainQueue::shared());

// The offer to send the query to the agent of `pane`'s window.
std::vector<CommandOption> liveAskAgentOptions(const std::shared_ptr<SurfaceViewModel>& pane,
                                               const std::string& query);

}  // namespace vorlix
