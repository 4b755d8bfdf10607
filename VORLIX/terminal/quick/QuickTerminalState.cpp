/*
 * Makes the quick terminal's controller on demand and carries its state from one run to the next.
 * Decoding leaves a saved state pending in the variant, the first successful quickController call
 * trades it for a live controller, and encoding writes whichever is held. Decoding belongs before
 * that first call, since a state it reads replaces whatever the variant holds.
 */
#include "terminal/quick/QuickTerminalState.h"

#include "base/Logger.h"
#include "base/Overloaded.h"

namespace vorlix {
namespace {

constexpr Logger delegate_log{"AppDelegate"};
constexpr std::string_view never = "never";

}  // namespace

std::shared_ptr<QuickTerminalController> quickController(QuickTerminalState& state, const QuickTerminalFactory& factory,
                                                         const std::shared_ptr<App>& app,
                                                         QuickTerminalPosition position) {
  // Once a controller exists, `app` and `position` have no effect.
  if (const auto* initialized = std::get_if<QuickTerminalInitialized>(&state)) return initialized->controller;
  if (!factory) return nullptr;
  std::optional<QuickTerminalRestorableState> restoring;
  // Copied, not moved: if the factory returns null, the pending state is still there for the next
  // call.
  if (const auto* pending = std::get_if<QuickTerminalPendingRestore>(&state)) restoring = pending->state;
  std::shared_ptr<QuickTerminalController> controller = factory(app, position, std::move(restoring));
  if (controller) state = QuickTerminalInitialized{controller};
  return controller;
}

void encodeQuickTerminalState(QuickTerminalState& state, std::string_view windowSaveState, nlohmann::json& coder) {
  if (windowSaveState == never) return;
  std::visit(Overloaded{
                 [](std::monostate) {},
                 [&coder](const QuickTerminalPendingRestore& pending) { encodeTerminalRestorable(pending.state, coder); },
                 [&coder](const QuickTerminalInitialized& initialized) {
                   QuickTerminalController& controller = *initialized.controller;
                   if (!controller.restorable()) return;
                   // Must come before restorableState, so that the state written below includes
                   // the current frame.
                   controller.saveScreenState(true);
                   encodeTerminalRestorable(controller.restorableState(), coder);
                 },
             },
             state);
}

void decodeQuickTerminalState(const nlohmann::json& coder, std::string_view windowSaveState,
                              QuickTerminalState& state) {
  delegate_log.debug("application will restore window state");
  if (windowSaveState == never) return;
  if (std::optional<QuickTerminalRestorableState> restored = decodeTerminalRestorable(coder)) {
    state = QuickTerminalPendingRestore{std::move(*restored)};
  }
}

}  // namespace vorlix
