/*
 * Copies typing from the focused pane of a broadcasting window into its other panes. registerOnce
 * hooks handleKeyDown into the key monitor; a press is first tried as the pinned-tab shortcut,
 * then handed to mirror, which finds the window's controller, checks that the focused pane really
 * takes the key, and sends it to the other core surfaces through Typing. Membership lives in a
 * list of weak pointers, and publishBroadcastingControllers refreshes the published set of
 * identities from it.
 */
#include "terminal/BroadcastInputController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/MainThread.h"
#include "bridge/FocusHandOver.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/BroadcastKeys.h"
#include "terminal/sidebar/TerminalSidebarViewModel.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {

void BroadcastInputController::Typing::text(nimbrel_surface_t surface, std::string_view utf8) {
  // A string_view need not end in a zero byte, while c_str() always does.
  const std::string terminated(utf8);
  nimbrel_surface_text(surface, terminated.c_str(), terminated.size());
}

void BroadcastInputController::Typing::key(nimbrel_surface_t surface, const Input::KeyEvent& event) {
  const nimbrel_input_key_s key = Input::toCore(event);
  nimbrel_surface_key(surface, &key);
}

bool BroadcastInputController::Typing::isBinding(nimbrel_surface_t surface, const Input::KeyEvent& event) const {
  const nimbrel_input_key_s key = Input::toCore(event);
  return nimbrel_surface_key_is_binding(surface, &key, nullptr);
}

BroadcastInputController& BroadcastInputController::shared() {
  // Allocated and never freed, so no destructor runs at exit. It sits in a shared_ptr because
  // registerOnce needs weak_from_this().
  static const std::shared_ptr<BroadcastInputController>& controller =
      *new std::shared_ptr<BroadcastInputController>(std::make_shared<BroadcastInputController>());
  return *controller;
}

// A given `typing` is borrowed and must outlive the controller; otherwise the reference points at
// the controller's own member.
BroadcastInputController::BroadcastInputController(Typing* typing, FocusPinnedTab focusPinnedTab)
    : typing_(typing != nullptr ? *typing : core_typing_), focus_pinned_tab_(std::move(focusPinnedTab)) {
  if (!focus_pinned_tab_) {
    focus_pinned_tab_ = [](std::size_t position) { TerminalSidebarViewModel::openPinnedTab(position); };
  }
}

void BroadcastInputController::registerOnce(KeyDownMonitorCoordinator& coordinator) {
  // A second handler would type each press into the other panes twice.
  if (registered_) return;
  registered_ = true;
  coordinator.registerHandler(KeyDownMonitorCoordinator::Priority::broadcastInput,
                              [weak = weak_from_this()](KeyDownEvent event) -> std::optional<KeyDownEvent> {
                                const std::shared_ptr<BroadcastInputController> alive = weak.lock();
                                if (!alive) return event;
                                return alive->handleKeyDown(std::move(event));
                              });
}

// Prunes expired members, then compares. With A and B published and B gone, the set becomes {A}
// and `changed` fires once; another call finds the sets equal and stays quiet. The set is stored
// before the signal, so listeners read the new one.
void BroadcastInputController::publishBroadcastingControllers() {
  assertMainThread("BroadcastInputController::publishBroadcastingControllers");
  std::erase_if(broadcasting_, [](const Member& member) { return member.controller.expired(); });
  std::set<const BaseTerminalController*> identities;
  for (const Member& member : broadcasting_) identities.insert(member.identity);
  if (identities == broadcastingControllers.get()) return;
  broadcastingControllers.set(std::move(identities));
  changed.emit();
}

// The address alone is not enough: a new controller may be given the address of a released one
// whose entry is not yet pruned.
bool BroadcastInputController::isBroadcasting(const BaseTerminalController& controller) const {
  return std::ranges::any_of(broadcasting_, [&controller](const Member& member) {
    return member.identity == &controller && !member.controller.expired();
  });
}

std::vector<BaseTerminalController*> BroadcastInputController::controllers() const {
  std::vector<BaseTerminalController*> live;
  for (const Member& member : broadcasting_) {
    if (const std::shared_ptr<BaseTerminalController> controller = member.controller.lock()) {
      live.push_back(controller.get());
    }
  }
  return live;
}

void BroadcastInputController::setBroadcasting(BaseTerminalController& controller, bool on) {
  // Erased before adding, so switching on twice leaves one entry.
  std::erase_if(broadcasting_, [&controller](const Member& member) { return member.identity == &controller; });
  // Only a controller held by a shared_ptr can be held weakly.
  if (std::weak_ptr<BaseTerminalController> weak = controller.weak_from_this(); on && !weak.expired()) {
    broadcasting_.push_back({&controller, std::move(weak)});
  }
  publishBroadcastingControllers();
}

void BroadcastInputController::remove(const BaseTerminalController& controller) {
  std::erase_if(broadcasting_, [&controller](const Member& member) { return member.identity == &controller; });
  publishBroadcastingControllers();
}

std::optional<KeyDownEvent> BroadcastInputController::handleKeyDown(KeyDownEvent event) {
  // Tried before mirroring and whether or not the window broadcasts. Digit 3 gives position 2, and
  // the press goes no further.
  if (const std::optional<std::size_t> position = pinnedTabShortcut(event)) {
    focus_pinned_tab_(*position);
    return std::nullopt;
  }
  // The press is still returned, since that is how the focused pane gets it.
  mirror(event);
  return event;
}

void BroadcastInputController::mirror(const KeyDownEvent& event) const {
  PlatformWindow* const window = event.window ? WindowSystem::shared().window(*event.window) : nullptr;
  const BaseTerminalController* const controller =
      window != nullptr ? BaseTerminalController::controllerOf(*window) : nullptr;
  if (controller == nullptr || !isBroadcasting(*controller)) return;
  const std::shared_ptr<SurfaceViewModel> focused = controller->focusedSurface();
  // Only what the focused pane itself takes: typing into a text field of
  // the window (a search, a rename, a palette, a dialog) stays there.
  if (focused == nullptr || focused->focusPort == nullptr || !focused->focusPort->isFirstResponder()) return;
  // The focused pane's program reads a password: it stays in that pane.
  if (focused->passwordInput) return;
  const MirroredTyping typing = mirroredTyping(event);
  for (const std::shared_ptr<SurfaceViewModel>& pane : controller->surfaceTree.get()) {
    nimbrel_surface_t const surface = pane->surface();
    // The focused pane takes the press itself, and a pane without a core surface has nowhere to
    // type.
    if (pane == focused || surface == nullptr) continue;
    if (const TypedText* const text = std::get_if<TypedText>(&typing)) {
      typing_.text(surface, text->utf8);
    } else if (const TypedKeys* const keys = std::get_if<TypedKeys>(&typing)) {
      // Asked of each target in turn, and only about the first event; a match drops the whole
      // press for that pane, a following release included.
      if (keys->unlessBinding && typing_.isBinding(surface, keys->events.front())) continue;
      for (const Input::KeyEvent& key : keys->events) typing_.key(surface, key);
    }
  }
}

}  // namespace vorlix
