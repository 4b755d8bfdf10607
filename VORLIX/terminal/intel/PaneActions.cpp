/*
 * Turns what a pane shows or has selected into work for the clipboard, the editor and the agent
 * panel, and moves the pane between prompts. install() hooks add() to the creation of surfaces;
 * add() registers a handler per action id on the pane, and the handler later calls the function
 * that does the work. Copying and opening fall back to the visible text through smartCopyText(),
 * while the agent actions insist on a real selection. The handlers stored in a pane hold the
 * services by reference, so the services must live as long as a pane can still run an action.
 */
#include "terminal/intel/PaneActions.h"

#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/Logger.h"
#include "bridge/PaneHooks.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/SystemSound.h"
#include "terminal/addons/TerminalFileAttachment.h"
#include "terminal/intel/TokenDetection.h"
#include "terminal/windows/BaseTerminalController.h"
#include "terminal/windows/TerminalWindowView.h"

namespace vorlix {
namespace {

constexpr Logger delegate_log{"AppDelegate"};

// An empty selection counts as none, so callers need only test the optional. When selectionOf is
// set it replaces the pane's own selection altogether: if it returns nothing, pane.selectionText()
// is not tried.
std::optional<std::string> selectedText(const SurfaceViewModel& pane, const PaneActionServices& services) {
  std::optional<std::string> text = services.selectionOf ? services.selectionOf(pane) : pane.selectionText();
  if (!text || text->empty()) return std::nullopt;
  return text;
}

std::optional<DetectedToken> firstOpenableToken(std::string_view text) {
  for (DetectedToken& token : detectTokens(text)) {
    if (token.kind == TokenKind::url || token.kind == TokenKind::filePath) return std::move(token);
  }
  return std::nullopt;
}

void openInEditorOrBeep(const DetectedToken& token, const SurfaceViewModel& pane, const PaneActionServices& services) {
  // The order of the tests matters: calling an empty std::function would throw. Missing slots, an
  // empty slot and a refusal by the editor all end in the same beep.
  const bool opened = services.slots != nullptr && services.slots->openInEditor &&
                      services.slots->openInEditor(token.text, pane.pwd.get());
  if (!opened) SystemSound::playBeep();
}

}  // namespace

PaneActionSlots& PaneActionSlots::shared() {
  // Built on the first call and the same object for every caller after that.
  static PaneActionSlots slots;
  return slots;
}

namespace PaneActions {

std::string smartCopyText(SurfaceViewModel& pane, const PaneActionServices& services) {
  if (std::optional<std::string> selection = selectedText(pane, services)) return std::move(*selection);
  // A pane without cached contents is treated as a blank screen, which yields an empty string and
  // so no token.
  return lastVisibleLines(pane.cachedVisibleContents ? pane.cachedVisibleContents->get() : std::string());
}

void copyBestToken(SurfaceViewModel& pane, const PaneActionServices& services) {
  const std::optional<DetectedToken> token = bestCopyToken(smartCopyText(pane, services));
  // Leaving here before the clipboard is cleared keeps whatever the user copied earlier.
  if (!token) {
    if (services.showCopyFeedback) services.showCopyFeedback(pane, std::string(noTokenMessage));
    return;
  }
  if (services.clipboard != nullptr) {
    services.clipboard->clear();
    services.clipboard->setString(token->text);
  }
  if (services.showCopyFeedback) {
    services.showCopyFeedback(pane, fmt::format("Copied {}: {}", rawValue(token->kind), token->text));
  }
}

void openTokenInEditor(SurfaceViewModel& pane, const PaneActionServices& services) {
  const std::optional<DetectedToken> token = firstOpenableToken(smartCopyText(pane, services));
  if (!token) {
    SystemSound::playBeep();
    return;
  }
  // firstOpenableToken() returns only paths and addresses, so past this branch the token is an
  // address.
  if (token->kind == TokenKind::filePath) {
    openInEditorOrBeep(*token, pane, services);
    return;
  }
  // The address pattern only takes http and https; a file address reaches
  // the editor as the path inside it.
  if (services.openAddress) {
    services.openAddress(token->text);
  } else {
    SystemSound::playBeep();
  }
}

// The beep is for a missing selection only; a missing agent ends the action silently.
void askAboutSelection(SurfaceViewModel& pane, const PaneActionServices& services, std::string_view leadIn) {
  const std::optional<std::string> selection = selectedText(pane, services);
  if (!selection) {
    SystemSound::playBeep();
    return;
  }
  if (services.agent == nullptr) return;
  askKeyWindowAgent(*services.agent, *selection, std::string(leadIn));
  services.agent->revealAgentPanel();
}

void sendSelectionToAgent(SurfaceViewModel& pane, const PaneActionServices& services) {
  const std::optional<std::string> selection = selectedText(pane, services);
  if (!selection) {
    SystemSound::playBeep();
    return;
  }
  if (services.agent == nullptr) return;
  AgentManager* const manager = services.agent->manager();
  // Without a manager nothing is sent and the panel stays as it is.
  if (manager == nullptr) return;
  sendSelection(*manager, *selection);
  // Runs whatever became of the text, so the panel also comes up for a selection of blanks, of
  // which nothing is sent.
  services.agent->revealAgentPanel();
}

void jumpToPromptWithHUD(SurfaceViewModel& pane, const PaneActionServices& services, int count,
                         PromptJumpDirection direction) {
  if (pane.surfaceModel) {
    // The sign of the count carries the direction to the core: -1 gives "jump_to_prompt:-1", the
    // previous prompt.
    const std::string action = fmt::format("jump_to_prompt:{}", count);
    if (!pane.surfaceModel->perform(action)) delegate_log.error("action failed action={}", action);
  }
  if (services.showPromptJump) services.showPromptJump(pane, direction);
}

void add(SurfaceViewModel& pane, const PaneActionServices& services) {
  using Handler = SurfaceActionHandlers::Handler;
  const std::pair<std::string_view, Handler> actions[] = {
      {"smartCopyToken:", [&services](SurfaceViewModel& at) { copyBestToken(at, services); }},
      {"openInEditor:", [&services](SurfaceViewModel& at) { openTokenInEditor(at, services); }},
      {"agentAskAboutSelection:", [&services](SurfaceViewModel& at) { askAboutSelection(at, services, askLeadIn); }},
      {"agentExplainSelection:",
       [&services](SurfaceViewModel& at) { askAboutSelection(at, services, explainLeadIn); }},
      {"agentSendSelection:", [&services](SurfaceViewModel& at) { sendSelectionToAgent(at, services); }},
      {"jumpToPreviousPromptWithHUD:",
       [&services](SurfaceViewModel& at) { jumpToPromptWithHUD(at, services, -1, PromptJumpDirection::previous); }},
      {"jumpToNextPromptWithHUD:",
       [&services](SurfaceViewModel& at) { jumpToPromptWithHUD(at, services, 1, PromptJumpDirection::next); }},
      {"attachFilesToPane:", [](SurfaceViewModel& at) { attachFilesFromPaneWindow(at); }},
      {"installShellIntegration:",
       [&services](SurfaceViewModel& at) {
         // The window is looked up when the action runs, not when it is added, since a pane may
         // have none yet or change it.
         PlatformWindow* const window = services.windowOf ? services.windowOf(at) : nullptr;
         if (window != nullptr && services.offerShellIntegration) services.offerShellIntegration(*window);
       }},
  };
  for (const auto& [action, handler] : actions) pane.actionHandlers.add(std::string(action), handler);
  // The actions above are added even without slots; the two below exist only for a filled slot.
  if (services.slots == nullptr) return;
  // Tested once, at registration: a slot filled later has no effect on this pane until add() runs
  // for it again.
  if (services.slots->presentScrollbackExport) {
    pane.actionHandlers.add("exportScrollback:", [&services](SurfaceViewModel& at) {
      if (PlatformWindow* const window = services.windowOf ? services.windowOf(at) : nullptr) {
        services.slots->presentScrollbackExport(at, *window);
      }
    });
  }
  if (services.slots->showImageProtocolDiagnostics) {
    pane.actionHandlers.add("showImageProtocolDiagnostics:",
                            [&services](SurfaceViewModel&) { services.slots->showImageProtocolDiagnostics(); });
  }
}

Connection install(const PaneActionServices& services) {
  return PaneHooks::shared().surfaceCreated.connect([&services](SurfaceViewModel& pane) { add(pane, services); });
}

PlatformWindow* windowOf(const SurfaceViewModel& pane) {
  // The shared pointer holds the controller only during this call; the window returned is a plain
  // pointer that owns nothing.
  const std::shared_ptr<BaseTerminalController> controller = BaseTerminalController::controllerForView(pane);
  return controller != nullptr ? controller->window() : nullptr;
}

}  // namespace PaneActions

}  // namespace vorlix
