#pragma once

// When the listening panel opened by the wake phrase closes, from the voice
// states it sees: the first state is the current one, replayed, and never
// closes it by itself; it closes when the state returns to idle after a
// recording, or when voice input turns out denied or unavailable after the
// first state.

#include "agent/voice/AgentVoiceController.h"

namespace vorlix {

struct WakeWindowCloseTracker {
  bool sawReplay = false;
  bool sawRecording = false;

  // Takes the next state; whether the panel closes on it.
  bool shouldClose(const AgentVoiceController::InputState& state);
};

}  // namespace vorlix
