/*
 * Both split commands go through `inNewSplit`, which splits at once and leaves the rest to
 * `after_`, while typed commands reach `pane_` directly, with no delay.
 */
#include "terminal/palette/TerminalPaletteRunner.h"

#include <utility>

#include "terminal/palette/QuickSwitcherRunner.h"

namespace vorlix {

TerminalPaletteRunner::TerminalPaletteRunner(std::shared_ptr<TerminalPalettePane> pane, After after)
    : pane_(std::move(pane)), after_(std::move(after)) {}

void TerminalPaletteRunner::inNewSplit(std::function<void(TerminalPalettePane&)> then) const {
  std::shared_ptr<TerminalPalettePane> split = pane_->splitRight();
  if (split == nullptr) return;
  // The closure owns the new pane, so it lives until the delay has passed. It holds nothing of the
  // runner, which may be gone by then.
  after_(newSplitDelay, [split = std::move(split), then = std::move(then)] { then(*split); });
}

void TerminalPaletteRunner::runActionInNewSplit(const std::string& action) const {
  inNewSplit([action](TerminalPalettePane& split) { split.performBindingAction(action); });
}

void TerminalPaletteRunner::openFolderInNewSplit(const std::optional<std::string>& folder) const {
  // The same quoting as the quick switcher's, which also refuses a path
  // that would break the line the shell reads.
  const std::optional<std::string> command =
      folder && !folder->empty() ? QuickSwitcherRunner::changeDirectoryCommand(*folder) : std::nullopt;
  // The command is worked out before the split and copied in; a refused folder arrives as nullopt
  // and leaves the new pane untouched.
  inNewSplit([command](TerminalPalettePane& split) {
    if (!command) return;
    split.sendText(*command);
    split.pressEnter();
  });
}

void TerminalPaletteRunner::runCommand(const std::string& command, bool sendReturn) const {
  if (!command.empty()) pane_->sendText(command);
  if (sendReturn) pane_->pressEnter();
}

void TerminalPaletteRunner::signInGitHubWithToken() const { runCommand(gitHubTokenSignIn, true); }

}  // namespace vorlix
