/*
 * Turns modifier changes into showing and hiding the cheatsheet after a hold. Alt alone posts one
 * delayed task on the queue; another modifier state cancels that task or hides what is shown. The
 * pending timer and the visible flag together are the state, and they are never both set.
 */
#include "shell/cheatsheet/KeybindingsOverlayController.h"

namespace vorlix {

KeybindingsOverlayController::KeybindingsOverlayController(MainQueue& queue) : queue_(queue) {}

KeybindingsOverlayController::~KeybindingsOverlayController() {
  // The posted task holds a bare this, so it must not outlive the controller.
  if (pending_show_) queue_.cancel(*pending_show_);
}

KeybindingsOverlayController& KeybindingsOverlayController::shared() {
  static auto* controller = new KeybindingsOverlayController();
  return *controller;
}

void KeybindingsOverlayController::handleModifiersChanged(const ModifierState& modifiers) {
  if (modifiers.altAlone()) {
    scheduleShow();
    return;
  }
  if (pending_show_) {
    queue_.cancel(*pending_show_);
    pending_show_.reset();
  }
  if (visible_.get()) {
    visible_.set(false);
    if (presenter_ != nullptr) presenter_->hide();
  }
}

void KeybindingsOverlayController::scheduleShow() {
  if (pending_show_ || visible_.get()) return;
  pending_show_ = queue_.postAfter(holdThreshold, [this] { showAtDeadline(); });
}

void KeybindingsOverlayController::showAtDeadline() {
  // The timer has fired, so its id is dropped first; a later change must not cancel it.
  pending_show_.reset();
  if (visible_.get()) return;
  // Set whether or not there is a presenter, so the next change ends the shown state either way.
  visible_.set(true);
  if (presenter_ != nullptr) presenter_->show();
}

}  // namespace vorlix
