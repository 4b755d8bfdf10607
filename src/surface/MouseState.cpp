#include "surface/MouseState.h"

namespace nimbrel::surface {

Result<void> MouseState::setClickPin(const terminal::Pin& pin) noexcept {
  dropClickPin();
  terminal::Screen& screen = terminal_->screen();
  click_pin_ = TRY(screen.pages.trackPin(pin));
  click_screen_ = screen.serial;
  return {};
}

const terminal::Pin* MouseState::clickPin() noexcept {
  if (!click_pin_) return nullptr;
  if (terminal_->screen().serial == click_screen_) return click_pin_.get();
  if (terminal_->screens.withSerial(click_screen_) == nullptr) dropClickPin();
  return nullptr;
}

void MouseState::dropClickPin() noexcept {
  if (!click_pin_) return;
  if (terminal_->screens.withSerial(click_screen_) != nullptr) {
    click_pin_.reset();
  } else {
    // Its list went with its screen.
    (void)click_pin_.release();
  }
}

}  // namespace nimbrel::surface
