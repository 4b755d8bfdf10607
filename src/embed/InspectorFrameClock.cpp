/*
 * Turns clock readings into Dear ImGui's time step, with the handle carrying the last good reading
 * from pass to pass.
 */
#include "embed/InspectorFrameClock.h"

#include <imgui.h>

#include <algorithm>

#include "embed/InspectorHandle.h"

namespace nimbrel::embed {

namespace {

constexpr float first_frame_seconds = 1.0f / 60.0f;
constexpr float shortest_frame_seconds = 0.00001f;

}  // namespace

float frameDeltaTime(std::optional<platform::MonotonicTime> last, platform::MonotonicTime now) noexcept {
  if (!last) return first_frame_seconds;
  // The nanosecond part may be negative and then borrows from the seconds: from 1.999 s to 2.015 s
  // is 1 - 0.984 = 0.016.
  const double seconds = double(now.seconds - last->seconds) + double(now.nanoseconds - last->nanoseconds) / 1e9;
  return std::max(float(seconds), shortest_frame_seconds);
}

bool advanceFrameClock(InspectorHandle& inspector, platform::Clock clock) noexcept {
  const std::optional<platform::MonotonicTime> now = clock();
  if (!now) return false;
  ImGui::GetIO().DeltaTime = frameDeltaTime(inspector.last_frame, *now);
  inspector.last_frame = now;
  return true;
}

}  // namespace nimbrel::embed
