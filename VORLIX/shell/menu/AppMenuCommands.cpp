/*
 * Connects menu actions, which are plain strings such as "newTab:", to calls on the application
 * delegate. A constant table pairs each action with a small function, and one look-up over it
 * serves both the question whether an action is answered and the performing of it, so the two
 * cannot disagree. Validation skips the table and goes straight to the delegate. The class keeps
 * only a reference to the delegate, which therefore has to outlive it.
 */
#include "shell/menu/AppMenuCommands.h"

#include <algorithm>

#include "bridge/OpenURL.h"
#include "shell/AppDelegate.h"

namespace vorlix {
namespace {

// One row of the table. The functions capture nothing, which lets them convert to plain pointers
// and the table be constexpr; what they need arrives as arguments.
struct DelegateCommand {
  std::string_view action;
  void (*perform)(AppDelegate& delegate, MenuItem& sender);
};

// Commands whose service this build lacks (settings, updates, About, the
// tour, feedback, dictation …) are not here: nobody answers them, so their
// items show disabled.
constexpr DelegateCommand delegate_commands[] = {
    {"openConfig:", [](AppDelegate& delegate, MenuItem&) { openConfigFile(delegate.nimbrel.get()); }},
    {"reloadConfig:", [](AppDelegate& delegate, MenuItem&) { delegate.nimbrel->reloadConfig(false); }},
    {"revealLogsInFinder:", [](AppDelegate& delegate, MenuItem&) { delegate.revealLogsInFinder(); }},
    {"newWindow:", [](AppDelegate& delegate, MenuItem&) { delegate.newWindow(); }},
    {"newTab:", [](AppDelegate& delegate, MenuItem&) { delegate.newTab(); }},
    {"saveSession:", [](AppDelegate& delegate, MenuItem&) { delegate.saveSession(); }},
    {"restorePreviousSession:", [](AppDelegate& delegate, MenuItem&) { delegate.restorePreviousSession(); }},
    {"reopenNamedSession:", [](AppDelegate& delegate, MenuItem& sender) { delegate.reopenNamedSession(sender); }},
    {"closeAllWindows:", [](AppDelegate& delegate, MenuItem&) { delegate.closeAllWindows(); }},
    {"showHelp:", [](AppDelegate& delegate, MenuItem&) { delegate.showHelp(); }},
    {"toggleSecureInput:",
     [](AppDelegate& delegate, MenuItem&) { delegate.setSecureInput(AppDelegate::SecureInputMode::toggle); }},
    {"toggleQuickTerminal:", [](AppDelegate& delegate, MenuItem&) { delegate.toggleQuickTerminal(*delegate.nimbrel); }},
    {"toggleVisibility:", [](AppDelegate& delegate, MenuItem&) { delegate.toggleVisibility(); }},
    {"bringAllToFront:", [](AppDelegate& delegate, MenuItem&) { delegate.bringAllToFront(); }},
    {"undo:", [](AppDelegate& delegate, MenuItem&) { delegate.undo(); }},
    {"redo:", [](AppDelegate& delegate, MenuItem&) { delegate.redo(); }},
    {"floatOnTop:", [](AppDelegate& delegate, MenuItem& sender) { delegate.floatOnTop(sender); }},
    {"useAsDefault:", [](AppDelegate& delegate, MenuItem&) { delegate.useAsDefault(); }},
    {"windowZoomIn:", [](AppDelegate& delegate, MenuItem&) { delegate.windowZoomIn(); }},
    {"windowZoomOut:", [](AppDelegate& delegate, MenuItem&) { delegate.windowZoomOut(); }},
    {"windowZoomReset:", [](AppDelegate& delegate, MenuItem&) { delegate.windowZoomReset(); }},
    {"attachFileToTerminal:", [](AppDelegate& delegate, MenuItem&) { delegate.attachFileToTerminal(); }},
    {"setAsDefaultTerminal:", [](AppDelegate& delegate, MenuItem&) { delegate.setAsDefaultTerminal(); }},
    {"installVorlixCodeCLIAction:", [](AppDelegate& delegate, MenuItem&) { delegate.installVorlixCodeCLIAction(); }},
    // The application object's own, which the delegate stands in for.
    {"terminate:", [](AppDelegate& delegate, MenuItem&) { delegate.quit(); }},
};

// A linear search by exact text, colon included: "newTab" finds nothing where "newTab:" does. The
// pointer refers to the table itself, so it stays valid after the searched string is gone.
const DelegateCommand* commandFor(std::string_view action) {
  const auto found = std::ranges::find(delegate_commands, action, &DelegateCommand::action);
  return found == std::end(delegate_commands) ? nullptr : found;
}

}  // namespace

bool AppMenuCommands::answers(std::string_view action) const { return commandFor(action) != nullptr; }

// Takes any item, even one whose action has no row in the table; the delegate alone decides the
// result.
bool AppMenuCommands::validate(MenuItem& item) { return delegate_.validateMenuItem(item); }

void AppMenuCommands::perform(MenuItem& sender) {
  // An item without an action is looked up as the empty string, which no row holds, so nothing is
  // performed.
  if (const DelegateCommand* const command = commandFor(sender.action.value_or(""))) {
    command->perform(delegate_, sender);
  }
}

}  // namespace vorlix
