/*
 * Fills a table of services and the shared action slots with desktop implementations, then hands
 * the table to PaneActions::install. The handlers capture nothing and find what they need from the
 * pane or window passed to them, so they do not depend on this object's lifetime.
 */
#include "ui/terminal/addons/PaneAddOnActions.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

#include "base/Date.h"
#include "base/Interaction.h"
#include "base/Task.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/addons/EditorOpener.h"
#include "terminal/addons/ScrollbackExport.h"
#include "terminal/addons/ShellIntegrationInstaller.h"
#include "ui/surface/SurfaceView.h"
#include "ui/terminal/FileLineColClickInstaller.h"
#include "ui/terminal/addons/CopyFeedbackHUD.h"
#include "ui/terminal/addons/ImageProtocolDiagnosticsController.h"
#include "ui/terminal/addons/PromptJumpHUD.h"

namespace vorlix::ui {

PaneAddOnActions::PaneAddOnActions() {
  // Read once: without installed pasteboards the clipboard stays null here, even if they are
  // installed afterwards.
  services_.clipboard = Pasteboards::installed() != nullptr ? &Pasteboards::installed()->general() : nullptr;
  services_.agent = &KeyWindowAgent::shared();
  services_.slots = &PaneActionSlots::shared();
  PaneActionSlots::shared().openInEditor = [](std::string_view text, const std::optional<std::string>& folder) {
    return EditorOpener::openToken(text, folder);
  };
  // shared_from_this needs a pane already owned by a shared_ptr. The window is passed on by its
  // id, not by reference, and the task's handle is dropped.
  PaneActionSlots::shared().presentScrollbackExport = [](SurfaceViewModel& pane, PlatformWindow& window) {
    static_cast<void>(spawn(ScrollbackExport::presentScrollbackExport(pane.shared_from_this(), window.id(),
                                                                      Interaction::shared(), Date::now())));
  };
  PaneActionSlots::shared().showImageProtocolDiagnostics = [] { ImageProtocolDiagnosticsController::show(); };
  FileLineColClickInstaller::shared().installAtFirstTreeChange();
  // A pane with no shown view gets no feedback, as there is nothing to put it over.
  services_.showCopyFeedback = [](SurfaceViewModel& pane, std::string message) {
    if (SurfaceView* const view = shownViewOf(pane)) CopyFeedbackHUD::show(QString::fromStdString(message), *view);
  };
  services_.showPromptJump = [](SurfaceViewModel& pane, PromptJumpDirection direction) {
    if (SurfaceView* const view = shownViewOf(pane)) {
      PromptJumpHUD::present(direction == PromptJumpDirection::previous ? PromptJumpHUD::Direction::previous
                                                                        : PromptJumpHUD::Direction::next,
                             *view);
    }
  };
  services_.openAddress = [](const std::string& address) {
    // StrictMode refuses a malformed address instead of repairing it: a stray "%" is not turned
    // into "%25".
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
  };
  services_.offerShellIntegration = [](PlatformWindow& window) {
    static_cast<void>(spawn(ShellIntegrationInstaller::shared().offer(window.id())));
  };
  services_.windowOf = [](const SurfaceViewModel& pane) { return PaneActions::windowOf(pane); };
  // Comes last, once the table is complete. As panes_ is declared after services_, it is destroyed
  // first.
  panes_ = PaneActions::install(services_);
}

}  // namespace vorlix::ui
