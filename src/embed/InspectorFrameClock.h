#pragma once

// The inspector's frame clock: how much time Dear ImGui is told passed
// since the inspector's previous frame pass.

#include <optional>

#include "platform/loop/EventLoop.h"
#include "platform/loop/MonotonicTime.h"

namespace nimbrel::embed {

struct InspectorHandle;

// The first pass counts as one of sixty a second; a later one as the time
// since `last`, narrowed to a float and never below ten microseconds, since
// Dear ImGui refuses a step of zero.
float frameDeltaTime(std::optional<platform::MonotonicTime> last, platform::MonotonicTime now) noexcept;

// Reads `clock`, sets the delta time of the inspector's context (current)
// and keeps the reading as its last frame. False when the clock fails; then
// nothing changes, so the next pass counts from the last good reading.
[[nodiscard]] bool advanceFrameClock(InspectorHandle& inspector, platform::Clock clock) noexcept;

}  // namespace nimbrel::embed
