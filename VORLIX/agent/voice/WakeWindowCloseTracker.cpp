/*
 * Decides from a sequence of voice states when the panel closes, using two flags that are set and
 * not cleared, so a new opening needs a new tracker.
 */
#include "agent/voice/WakeWindowCloseTracker.h"

#include <utility>

namespace vorlix {

bool WakeWindowCloseTracker::shouldClose(const AgentVoiceController::InputState& state) {
  using Kind = AgentVoiceController::InputState::Kind;
  switch (state.kind) {
    case Kind::recording:
      sawReplay = true;
      sawRecording = true;
      return false;
    case Kind::idle:
      sawReplay = true;
      return sawRecording;
    case Kind::denied:
    case Kind::unavailable:
      // Returns the old flag while setting it: the first state gives false, a later one true.
      return std::exchange(sawReplay, true);
  }
  return false;
}

}  // namespace vorlix
