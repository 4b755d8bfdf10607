// The input lock in vorlix-agent-safety, over a fake desktop and a virtual
// clock of its own:
//   {"op":"lock","do":"configure","session":"x11"|"wayland"|"offscreen",
//    "password":S,"grabTaken":B}   a fresh lock on that session, whose login
//                                  password is S, with another program
//                                  holding a grab or not
//   {"op":"lock","do":"arm"|"disarm"|"requestUnlock"|"beginPasswordFallback"|
//    "cancel"|"submit"|"advance"|"sleep"|"sessionLocked"|"state",
//    "password":S,"ms":N}          "submit" takes the password and answers
//                                  once it is checked; "advance" moves the
//                                  clock by N ms; "sleep" and
//                                  "sessionLocked" are the session's notices
// Every answer: the published fields (isArmed, isPasswordFallbackActive,
// isVerifyingFallbackPassword, lastArmError, lastArmWarning, lastDeniedAt,
// lastAuthTimeoutAt), what the fake desktop holds (grabbed, inhibited,
// watchdogRunning), "armed" for "arm", and the lock's log lines since the
// last request ("log").

#include <map>
#include <memory>

#include "agent/safety/lock/AgentLockController.h"
#include "agent/testing/FakeLockDesktop.h"
#include "base/Date.h"
#include "base/testing/LogCapture.h"
#include "vorlix-agent-safety.h"

namespace {

using nlohmann::json;
using vorlix::agentlock::AgentLockController;

const std::map<std::string, vorlix::DisplaySession, std::less<>> sessions = {
    {"x11", vorlix::DisplaySession::x11},
    {"wayland", vorlix::DisplaySession::wayland},
    {"offscreen", vorlix::DisplaySession::offscreen},
};

struct LockDesk : vorlix::testing::FakeLockDesktop {
  explicit LockDesk(vorlix::MainQueue& driverQueue) {
    // The lock's clock is its own; the other groups keep the driver's queue.
    vorlix::MainQueue::install(driverQueue);
  }

  void configure(vorlix::DisplaySession session, const std::string& password, bool grabTaken) {
    lock.reset();
    passwords.setPassword(password);
    grab.heldElsewhere = grabTaken;
    lock = std::make_unique<AgentLockController>(platform(session, "driver"));
  }

  vorlix::testing::LogCapture captured;
  std::size_t lines_reported = 0;
  std::unique_ptr<AgentLockController> lock;
};

json optionalText(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }
json optionalDate(const std::optional<vorlix::agentlock::Date>& date) {
  return date ? json(vorlix::Date::fromTimePoint(*date).iso8601()) : json(nullptr);
}

json stateOf(LockDesk& desk) {
  const vorlix::agentlock::LockState& state = desk.lock->state();
  json log = json::array();
  const std::vector<vorlix::testing::LogEntry> entries = desk.captured.entries();
  for (std::size_t at = desk.lines_reported; at < entries.size(); ++at) {
    if (entries[at].category == "AgentLock") log.push_back(entries[at].message);
  }
  desk.lines_reported = entries.size();
  return {{"isArmed", state.isArmed},
          {"isPasswordFallbackActive", state.isPasswordFallbackActive},
          {"isVerifyingFallbackPassword", state.isVerifyingFallbackPassword},
          {"lastArmError", optionalText(state.lastArmError)},
          {"lastArmWarning", optionalText(state.lastArmWarning)},
          {"lastDeniedAt", optionalDate(state.lastDeniedAt)},
          {"lastAuthTimeoutAt", optionalDate(state.lastAuthTimeoutAt)},
          {"grabbed", desk.grab.held},
          {"inhibited", desk.inhibitor.held},
          {"watchdogRunning", desk.failsafe.running},
          {"log", log}};
}

json act(const std::string& what, const json& request, LockDesk& desk) {
  AgentLockController& lock = *desk.lock;
  json extra = json::object();
  if (what == "arm") {
    extra["armed"] = lock.arm();
  } else if (what == "disarm") {
    lock.disarm();
  } else if (what == "requestUnlock") {
    lock.requestUnlock();
  } else if (what == "beginPasswordFallback") {
    lock.beginPasswordFallback();
  } else if (what == "cancel") {
    lock.cancelPasswordFallback();
  } else if (what == "submit") {
    lock.submitFallbackPassword(stringMember(request, "password"));
    desk.settleVerifications();
  } else if (what == "advance") {
    desk.queue.advance(std::chrono::milliseconds(request.at("ms").get<std::int64_t>()));
  } else if (what == "sleep") {
    desk.events.sleep();
  } else if (what == "sessionLocked") {
    desk.events.lock();
  } else if (what != "state") {
    throw BadRequest("unknown lock request " + what);
  }
  desk.queue.runUntilIdle();
  json answered = stateOf(desk);
  answered.update(extra);
  return answered;
}

}  // namespace

std::optional<json> runLockRequest(const json& request, SafetySession& session) {
  if (request["op"] != "lock") return std::nullopt;
  static LockDesk desk(session.queue);
  const std::string what = stringMember(request, "do");
  if (what == "configure") {
    const auto kind = sessions.find(request.value("session", "x11"));
    if (kind == sessions.end()) throw BadRequest("session is x11, wayland or offscreen");
    desk.configure(kind->second, request.value("password", ""), request.value("grabTaken", false));
    return stateOf(desk);
  }
  if (!desk.lock) desk.configure(vorlix::DisplaySession::x11, "", false);
  return act(what, request, desk);
}
