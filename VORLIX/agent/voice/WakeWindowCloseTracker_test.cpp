/*
 * Feeds sequences of voice states to a fresh tracker and checks at which one the panel closes.
 */
#include "agent/voice/WakeWindowCloseTracker.h"

#include <vector>

#include <gtest/gtest.h>

namespace vorlix {
namespace {

using State = AgentVoiceController::InputState;

TEST(WakeWindowCloseTracker, TheReplayedStateNeverClosesByItself) {
  struct Case {
    const char* what;
    std::vector<State> states;
    // The state the panel closes on; past the end when it stays open.
    std::size_t closesAt;
  };
  // An index equal to the number of states means it stayed open: {idle, recording, idle} closes at
  // 2, while {idle, idle} also says 2 but has no state there. A denial followed by idle stays open
  // because no recording was seen.
  const Case cases[] = {
      {"a recording ends", {State::idle(), State::recording(), State::idle()}, 2},
      {"a recording under way when it opened", {State::recording(), State::idle()}, 1},
      {"unavailable replayed", {State::unavailable()}, 1},
      {"unavailable, then unavailable", {State::unavailable(), State::unavailable()}, 1},
      {"unavailable, then denied", {State::unavailable(), State::denied("no microphone")}, 1},
      {"denied replayed, then idle", {State::denied("no"), State::idle()}, 2},
      {"idle, then denied", {State::idle(), State::denied("no")}, 1},
      {"idle twice", {State::idle(), State::idle()}, 2},
  };
  for (const Case& c : cases) {
    WakeWindowCloseTracker tracker;
    std::size_t closed = c.states.size();
    // Stops at the first close, since the panel would be gone and see no further states.
    for (std::size_t i = 0; i < c.states.size() && closed == c.states.size(); ++i) {
      if (tracker.shouldClose(c.states[i])) closed = i;
    }
    EXPECT_EQ(closed, c.closesAt) << c.what;
  }
}

}  // namespace
}  // namespace vorlix
