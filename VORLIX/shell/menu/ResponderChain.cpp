/*
 * Finds the first responder that answers a menu item's action and either validates the item or
 * performs the action there. `validate` and `perform` share one search, `withResponder`, so both
 * follow the same order. The pane and the controller are wrapped in small adapters that live for
 * one call, and nothing is cached: the key window and its focused pane are looked up again each
 * time.
 */
#include "shell/menu/ResponderChain.h"

#include <memory>

#include "bridge/SurfaceCommands.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

// Lets a pane act as a responder. It only borrows the pane, so its maker must hold the pane until
// the call is over.
class PaneResponder final : public MenuResponder {
 public:
  explicit PaneResponder(SurfaceViewModel& pane) : pane_(pane) {}

  bool answers(std::string_view action) const override { return answersSurfaceAction(pane_, action); }
  bool validate(MenuItem& item) override {
    const SurfaceMenuState state = validateSurfaceAction(pane_, *item.action);
    // Written on each validation, so a tick from an earlier one is cleared when the state no
    // longer holds.
    item.state = state.checked ? MenuItemState::on : MenuItemState::off;
    return state.enabled;
  }
  void perform(MenuItem& sender) override { performSurfaceAction(pane_, *sender.action); }

 private:
  SurfaceViewModel& pane_;
};

// Lets a terminal controller act as a responder. Which actions it answers does not depend on the
// controller at hand, while performing passes on the item's represented object as well.
class ControllerResponder final : public MenuResponder {
 public:
  explicit ControllerResponder(TerminalController& controller) : controller_(controller) {}

  bool answers(std::string_view action) const override { return ControllerActions::answers(action); }
  bool validate(MenuItem& item) override { return controller_.validateMenuItem(item); }
  void perform(MenuItem& sender) override {
    ControllerActions::perform(controller_, *sender.action, sender.representedObject);
  }

 private:
  TerminalController& controller_;
};

}  // namespace

TerminalController* keyTerminalController() {
  const PlatformWindow* const key = WindowSystem::shared().keyWindow();
  if (key == nullptr) return nullptr;
  for (TerminalController* const controller : TerminalController::all()) {
    if (controller->window() == key) return controller;
  }
  return nullptr;
}

namespace {

// Turns the plain pointer into an owning one, or null when there is no key terminal window.
std::shared_ptr<BaseTerminalController> heldKeyController() {
  TerminalController* const controller = keyTerminalController();
  return controller != nullptr ? controller->weak_from_this().lock() : nullptr;
}

}  // namespace

// The item must have an action; both callers check that first. `use` runs at most once, and the
// result tells whether it ran.
template <class Use>
bool ResponderChain::withResponder(const MenuItem& item, Use use) {
  const std::string_view action = *item.action;
  if (item.target == MenuItemTarget::responderChain) {
    // Held: performing may close the pane or the window.
    if (const std::shared_ptr<BaseTerminalController> controller = heldKeyController()) {
      if (const std::shared_ptr<SurfaceViewModel> pane = controller->focusedSurface()) {
        PaneResponder responder(*pane);
        if (responder.answers(action)) {
          use(responder);
          return true;
        }
      }
      // The cast holds because `heldKeyController` starts from a TerminalController and only
      // widens its type.
      ControllerResponder responder(static_cast<TerminalController&>(*controller));
      if (responder.answers(action)) {
        use(responder);
        return true;
      }
    }
  }
  if (!delegate_.answers(action)) return false;
  use(delegate_);
  return true;
}

void ResponderChain::validate(MenuItem& item) {
  // An item without an action keeps the state it was made with: a
  // submenu's enabled, a placeholder ("No saved sessions") disabled.
  if (!item.action) return;
  // Stays false when no responder answers, since the callback then never runs.
  bool enabled = false;
  withResponder(item, [&](MenuResponder& responder) { enabled = responder.validate(item); });
  item.enabled = enabled;
}

bool ResponderChain::perform(MenuItem& item) {
  if (!item.action) return false;
  return withResponder(item, [&](MenuResponder& responder) { responder.perform(item); });
}

}  // namespace vorlix
