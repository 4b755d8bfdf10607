#include "terminal/session/TerminalWindowRestoration.h"

#include <chrono>
#include <expected>
#include <utility>

#include "base/CodableBridge.h"
#include "base/Logger.h"
#include "base/MainQueue.h"
#include "base/MainThread.h"
#include "bridge/App.h"
#include "bridge/AppDelegateActions.h"
#include "bridge/FocusHandOver.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/TerminalRestoreError.h"
#include "platform/WindowRestoration.h"
#include "terminal/history/ScrollbackRecorder.h"
#include "terminal/history/ScrollbackStore.h"
#include "terminal/session/SessionSurfaceTree.h"
#include "terminal/session/TerminalRestorableState.h"
#include "terminal/windows/TerminalController.h"
#include "terminal/windows/TerminalStateEncoder.h"
#include "terminal/windows/TerminalWindowView.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;

const Logger window_restoration_log{"TerminalWindowRestoration"};

class TerminalWindowStateEncoder final : public TerminalStateEncoder {
 public:
  nlohmann::json encode(const TerminalController& controller) const override {
    return CodableBridge(TerminalRestorableState::InternalState::fromController(controller)).encode();
  }
};

TerminalWindowStateEncoder& stateEncoder() {
  static TerminalWindowStateEncoder encoder;
  return encoder;
}

bool entersFullscreenAfterRestore(const std::optional<FullscreenMode>& mode) {
  return mode && *mode != FullscreenMode::native;
}

}  // namespace

void TerminalWindowRestoration::install(WindowRestoration& restoration) {
  TerminalStateEncoder::install(&stateEncoder());
  restoration.registerClass(std::string(identifier), [](const nlohmann::json& coder) -> Expected<PlatformWindow*> {
    Expected<PlatformWindow*> result = nullptr;
    restoreWindow(identifier, coder, [&result](PlatformWindow* window, std::optional<AppError> error) {
      result = error ? Expected<PlatformWindow*>(std::unexpected(std::move(*error))) : window;
    });
    return result;
  });
}

void TerminalWindowRestoration::uninstall() {
  if (TerminalStateEncoder::installed() == &stateEncoder()) TerminalStateEncoder::install(nullptr);
}

void TerminalWindowRestoration::restoreWindow(std::string_view savedIdentifier, const nlohmann::json& coder,
                                              const Completion& completion) {
  assertMainThread("TerminalWindowRestoration::restoreWindow");
  const auto fail = [&completion](TerminalRestoreError error) { completion(nullptr, appError(error)); };
  if (savedIdentifier != identifier) return fail(TerminalRestoreError::identifierUnknown);
  AppDelegateActions* const delegate = AppDelegateActions::installed();
  const std::shared_ptr<App> app = delegate != nullptr ? delegate->coreApp() : nullptr;
  if (app == nullptr || app->app.get() == nullptr) return fail(TerminalRestoreError::delegateInvalid);
  if (const std::shared_ptr<const Config>& config = app->config.get();
      config != nullptr && config->windowSaveState() == "never") {
    window_restoration_log.error("skip restoration: window-save-state=never");
    return completion(nullptr, std::nullopt);
  }
  delegate->windowRestorationReceived();

  const std::optional<TerminalRestorableState> restored =
      TerminalRestorable::decodeState(coder, TerminalRestorableState::minimumVersion);
  if (!restored) return fail(TerminalRestoreError::stateDecodeFailed);
  const TerminalRestorableState::InternalState& state = restored->internalState;
  std::expected<SurfaceTree, SplitTreeCodingError> tree = decodeSessionSurfaceTree(*app, state.surfaceTree);
  if (!tree) {
    window_restoration_log.error("error restoring terminal (TerminalRestorableState): decode failed: {}",
                                 tree.error().message);
    return fail(TerminalRestoreError::stateDecodeFailed);
  }

  const std::shared_ptr<TerminalController> controller = TerminalController::create(
      app, std::nullopt, std::move(*tree), nullptr,
      TerminalController::RestoringProjectTag{.projectId = state.projectId, .workspaceId = state.workspaceId});
  TerminalWindowView* const window = controller->loadWindow();
  if (window == nullptr) return fail(TerminalRestoreError::windowDidNotLoad);
  controller->adoptTabScopeId(state.tabScopeId);
  if (state.tabColor) window->setTabColor(*state.tabColor);
  controller->titleOverride = state.titleOverride;
  controller->updateWindowTitle();
  if (state.focusedSurface) {
    for (const std::shared_ptr<SurfaceViewModel>& pane : controller->surfaceTree.get()) {
      if (pane->id.string() != *state.focusedSurface) continue;
      controller->focusedSurfaceDidChange(pane);
      focusWhenReady(pane, controller, 0, MainQueue::shared());
      break;
    }
  }
  ScrollbackStore::shared().restore(*controller, ScrollbackRecorder::shared());
  completion(window, std::nullopt);
  if (entersFullscreenAfterRestore(state.effectiveFullscreenMode)) {
    controller->toggleFullscreen(*state.effectiveFullscreenMode);
  }
}

void TerminalWindowRestoration::focusWhenReady(std::weak_ptr<SurfaceViewModel> pane,
                                               std::weak_ptr<TerminalController> controller, int attempt,
                                               MainQueue& queue) {
  if (attempt >= focusAttempts) return;
  // Both held weakly: a pane whose window closed meanwhile (its command
  // ended at once) goes with it, not seconds later with the retries.
  auto tryFocus = [pane = std::move(pane), controller = std::move(controller), attempt, &queue]() mutable {
    const std::shared_ptr<TerminalController> restored = controller.lock();
    const std::shared_ptr<SurfaceViewModel> focused = pane.lock();
    if (restored == nullptr || focused == nullptr) return;
    const std::shared_ptr<FocusPort> port = focused->focusPort;
    if (port == nullptr || !port->hasWindow()) {
      return focusWhenReady(std::move(pane), std::move(controller), attempt + 1, queue);
    }
    TerminalWindowView* const window = restored->window();
    if (window == nullptr || !restored->surfaceTree.get().contains(*focused)) return;
    port->makeFirstResponder();
    if (window->isMain()) window->orderFront();
  };
  if (attempt == 0) {
    queue.post(std::move(tryFocus));
  } else {
    queue.postAfter(50ms, std::move(tryFocus));
  }
}

}  // namespace vorlix
