#pragma once

// The agent's voice input: whether it can listen and whether it is
// recording. Voice input comes later and installs itself here; until then
// the stand-in's state stays `unavailable`. Main thread.

#include <cstdint>
#include <string>

#include "agent/core/InstalledSlot.h"
#include "base/Published.h"

namespace vorlix {

class AgentVoiceController : public InstalledSlot<AgentVoiceController> {
 public:
  struct InputState {
    enum class Kind : std::uint8_t { denied, idle, recording, unavailable };

    Kind kind = Kind::unavailable;
    // Why, for `denied`.
    std::string message;

    static InputState denied(std::string why) { return {Kind::denied, std::move(why)}; }
    static InputState idle() { return {Kind::idle, {}}; }
    static InputState recording() { return {Kind::recording, {}}; }
    static InputState unavailable() { return {Kind::unavailable, {}}; }

    friend bool operator==(const InputState&, const InputState&) = default;
  };

  virtual ~AgentVoiceController() = default;

  // Observing it hands over the current state at once, then each change.
  Published<InputState> state{InputState::unavailable()};
};

}  // namespace vorlix
