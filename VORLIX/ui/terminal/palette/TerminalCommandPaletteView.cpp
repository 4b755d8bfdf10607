/*
 * Builds the terminal palette's list anew at each opening: the agent's catalogue, if the context
 * is for an agent, followed by a snapshot of the terminal commands. Options that depend on the
 * typed query come from a callback instead, asked while the palette is open.
 */
#include "ui/terminal/palette/TerminalCommandPaletteView.h"

#include <algorithm>
#include <iterator>

#include "bridge/App.h"
#include "bridge/UserOverrides.h"
#include "terminal/palette/TerminalPaletteLive.h"

namespace vorlix::ui {

TerminalCommandPaletteView::TerminalCommandPaletteView(Published<bool>& isPresented,
                                                       const Published<CommandPaletteContext>& context, App& app,
                                                       PaneSource pane, QWidget& area, QWidget* parent)
    : PaletteOverlay(widgetName, isPresented, app, std::move(pane), area, parent),
      context_(context),
      overrides_(&UserOverrides::shared()) {
  // Comes after `context_` and `overrides_` are set, since setupFor() reads both.
  start();
}

CommandPaletteSetup TerminalCommandPaletteView::setupFor(const std::shared_ptr<SurfaceViewModel>& pane) {
  // The agent's commands come first, in their own order; this build has no
  // updater, so no update commands precede them.
  std::vector<CommandOption> options;
  if (const CommandPaletteContext& context = context_.get();
      context.kind == CommandPaletteContext::Kind::agent && context.agent != nullptr) {
    options = CommandOption::agentCatalog(*context.agent);
  }
  std::ranges::move(liveTerminalPaletteSnapshot(pane, app().config.get(), *overrides_), std::back_inserter(options));
  return {.options = std::move(options),
          .dynamicOptions = [weak = std::weak_ptr<SurfaceViewModel>(pane)](std::string_view query) {
            return liveAskAgentOptions(weak.lock(), std::string(query));
          }};
}

}  // namespace vorlix::ui
