// Force touch: a deep press while the left button is held selects the word
// that the press went down on.

#include <mutex>
#include <optional>

#include "crash/ThreadContext.h"
#include "surface/CoreSurface.h"

namespace nimbrel::surface {

Result<void> CoreSurface::mousePressureCallback(input::MousePressure stage) noexcept {
  const crash::ThreadContextScope crash_context(crash::ThreadType::main, &crash_size);
  if (stage == mouse.pressure_stage) return {};
  mouse.pressure_stage = stage;
  const bool left_held =
      mouse.button_states[std::size_t(input::MouseButton::left)] == input::MouseButtonState::press;
  if (stage != input::MousePressure::deep || !left_held) return {};

  const std::lock_guard lock(renderer_state_mutex);
  const terminal::Pin* pin = mouse.clickPin();
  if (pin == nullptr) return {};
  terminal::Screen& screen = terminal.screen();
  const std::optional<terminal::Selection> word = screen.wordAt(*pin, config.selection_word_chars);
  if (!word) return {};
  // The word only: copy-on-select is not involved.
  TRY(screen.select(word));
  return notifyRenderer();
}

}  // namespace nimbrel::surface
