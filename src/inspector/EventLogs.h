#pragma once

// The inspector's logs of what went between the user and the terminal: the
// key events the surface handled, and the terminal's I/O as the recorder
// described it. Each draws the contents of its window in the current Dear
// ImGui frame.

#include <mutex>

#include "inspector/Inspector.h"
#include "terminal/ColorSet.h"

namespace nimbrel::inspector {

// The Keyboard window: the key events, newest first. Main thread.
void renderKeyboard(Inspector& inspector);
// The Terminal IO window: the recorded events with pause, filter, clear,
// selection and details, a selected event's pen in the colours of
// `palette`, the terminal's; `held` holds the terminal lock.
void renderTerminalIo(Inspector& inspector, const terminal::Palette& palette,
                      const std::unique_lock<std::mutex>& held);

}  // namespace nimbrel::inspector
