/*
 * Keeps the click pin tied to the screen whose page list tracks it. setClickPin stores the pin
 * with that screen's serial, and clickPin and dropClickPin go by the serial before they use the
 * pin, since its list may be gone. The checks at the top stop the build when a listed number of
 * the public header and its internal enumerator part ways.
 */
#include "surface/MouseState.h"

#include <nimbrel/nimbrel.h>

#include <algorithm>
#include <utility>

#include "surface/SameNumbers.h"

namespace nimbrel::surface {

namespace {

using input::MouseButton;
static_assert(sameNumbers(std::pair(NIMBREL_MOUSE_UNKNOWN, MouseButton::unknown),
                          std::pair(NIMBREL_MOUSE_LEFT, MouseButton::left),
                          std::pair(NIMBREL_MOUSE_RIGHT, MouseButton::right),
                          std::pair(NIMBREL_MOUSE_MIDDLE, MouseButton::middle),
                          std::pair(NIMBREL_MOUSE_FOUR, MouseButton::four),
                          std::pair(NIMBREL_MOUSE_NINE, MouseButton::nine),
                          std::pair(NIMBREL_MOUSE_ELEVEN, MouseButton::eleven)));
static_assert(sameNumbers(std::pair(NIMBREL_MOUSE_RELEASE, input::MouseButtonState::release),
                          std::pair(NIMBREL_MOUSE_PRESS, input::MouseButtonState::press)));
static_assert(sameNumbers(std::pair(NIMBREL_MOUSE_PRESSURE_NONE, input::MousePressure::none),
                          std::pair(NIMBREL_MOUSE_PRESSURE_NORMAL, input::MousePressure::normal),
                          std::pair(NIMBREL_MOUSE_PRESSURE_DEEP, input::MousePressure::deep)));

}  // namespace

bool MouseState::anyButtonPressed() const noexcept {
  return std::ranges::find(button_states, input::MouseButtonState::press) != button_states.end();
}

Result<void> MouseState::setClickPin(const terminal::Pin& pin) noexcept {
  // Goes first because it needs the old pin's serial, which is overwritten below. If tracking then
  // fails, no pin is left and the stale serial is not read.
  dropClickPin();
  terminal::Screen& screen = terminal_->screen();
  click_pin_ = TRY(screen.pages.trackPin(pin));
  click_screen_ = screen.serial;
  return {};
}

const terminal::Pin* MouseState::clickPin() noexcept {
  if (!click_pin_) return nullptr;
  if (terminal_->screen().serial == click_screen_) return click_pin_.get();
  // A screen that exists but is not active keeps its pin, which clickPin returns again once that
  // screen is back.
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
