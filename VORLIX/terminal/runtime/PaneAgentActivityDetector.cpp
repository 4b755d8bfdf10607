/*
 * Turns a pane's signals into one activity state with a reason. Handlers for progress, title,
 * foreground program, CPU use, focus and the window's agent store what they hear in inputs_, and
 * those that find a change that matters call recompute. That fills in the time and focus inputs,
 * asks the pure function activity for the verdict and hands it to the runtime. A long busy spell
 * leaves a quiet period during which the agent still counts as working, and a timer on the main
 * queue recomputes when it ends.
 */
#include "terminal/runtime/PaneAgentActivityDetector.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/TextCase.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/agents/AgentManagerRegistry.h"
#include "terminal/runtime/TabRuntime.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

using ProgressState = Action::ProgressReport::State;

// Entries are lower case because callers lower the text first, and whole names are compared. Keep
// the size equal to the list: a spare slot would be an empty view, which matches the empty last
// piece of a word such as "/".
constexpr std::array<std::string_view, 13> knownAgents = {
    "claude", "claude-code", "aider", "codex", "gemini", "gemini-cli", "cursor-agent",
    "amp",    "windsurf",    "opencode", "goose", "ollama", "llm",
};

bool isKnownAgent(std::string_view name) { return std::ranges::find(knownAgents, name) != knownAgents.end(); }

// The first code point of UTF-8 text; none for text that starts otherwise
// than with a whole sequence.
std::optional<char32_t> firstScalar(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // Plain char may be signed, and then a byte such as 0xE2 would compare as negative in the range
  // tests below.
  const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
  const unsigned char lead = byte(0);
  std::size_t length = 1;
  char32_t scalar = lead;
  // The tests run from the highest lead byte down, so each branch needs only its lower bound. The
  // mask keeps the lead byte's payload bits.
  if (lead >= 0xF0) {
    length = 4;
    scalar = lead & 0x07U;
  } else if (lead >= 0xE0) {
    length = 3;
    scalar = lead & 0x0FU;
  } else if (lead >= 0xC0) {
    length = 2;
    scalar = lead & 0x1FU;
  } else if (lead >= 0x80) {
    // 0x80 to 0xBF are continuation bytes and cannot start a sequence.
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  for (std::size_t index = 1; index < length; ++index) {
    if ((byte(index) & 0xC0U) != 0x80U) return std::nullopt;
    // Each continuation byte adds six bits. For E2 A0 8B the lead gives 2, then 2 * 64 + 0x20 =
    // 0xA0, then 0xA0 * 64 + 0x0B = 0x280B.
    scalar = (scalar << 6U) | (byte(index) & 0x3FU);
  }
  return scalar;
}

std::vector<std::string> words(const std::optional<std::string>& text) {
  std::vector<std::string> result;
  if (!text) return result;
  std::string word;
  // The added space ends the last word, which would otherwise never be pushed. Runs of white space
  // give no empty words, because only a non-empty word is stored.
  for (const char c : lowercased(*text) + ' ') {
    if (std::isspace(static_cast<unsigned char>(c)) == 0) {
      word += c;
    } else if (!word.empty()) {
      result.push_back(std::exchange(word, {}));
    }
  }
  return result;
}

// Trailing slashes go first, so "/opt/tool/" gives "tool" rather than nothing. The result is a
// view into the argument and lives no longer than it.
std::string_view lastPathPiece(std::string_view word) {
  while (!word.empty() && word.back() == '/') word.remove_suffix(1);
  const std::size_t slash = word.rfind('/');
  return slash == std::string_view::npos ? word : word.substr(slash + 1);
}

}  // namespace

void AgentQuietGrace::update(bool busy, Time now) {
  if (busy) {
    busySince = now;
    quietSince.reset();
    return;
  }
  quietSince = busySince && now - *busySince >= longestShortSpell ? std::optional(now) : std::nullopt;
  busySince.reset();
}

std::optional<std::chrono::nanoseconds> AgentQuietGrace::remaining(Time now) const {
  if (!quietSince) return std::nullopt;
  const std::chrono::nanoseconds left = quietPeriod - (now - *quietSince);
  // Exactly at the end nothing is left, so the result is none, not zero. Six seconds after
  // quietSince the period is over.
  return left > std::chrono::nanoseconds::zero() ? std::optional(left) : std::nullopt;
}

// Rules are tried in order and the first that applies returns: the progress report, then the
// window's agent when no command-line agent is in the foreground, then CPU use, then the title or
// quiet period. It reads nothing but its inputs.
PaneAgentActivityDetector::Activity PaneAgentActivityDetector::activity(const Inputs& inputs) {
  const std::optional<ProgressState> osc =
      inputs.oscState == ProgressState::remove ? std::nullopt : inputs.oscState;
  if (osc == ProgressState::set) {
    std::string reason = "OSC progress active";
    if (inputs.oscProgress) reason += " (" + std::to_string(*inputs.oscProgress) + "%)";
    return {AgentActivityState::working, std::move(reason)};
  }
  if (osc == ProgressState::error) return {AgentActivityState::error, "OSC progress reported an error"};
  if (osc == ProgressState::indeterminate) return {AgentActivityState::working, "OSC progress active"};
  if (osc == ProgressState::pause) {
    return {AgentActivityState::waitingInput, "OSC progress paused \u2014 waiting on input"};
  }
  if (!inputs.foregroundMatchesAgentCLI) {
    // An empty Activity is idle without a reason.
    if (!inputs.windowAgentStreaming || inputs.anotherPaneFocused) return {};
    return {AgentActivityState::working, "VORLIX agent is mid-turn"};
  }

  // The command line alone can match an agent, so the command name may be missing here.
  const std::string name = inputs.foregroundCommand.value_or("agent");
  if (inputs.cpuPercent >= busyPercent) {
    return {AgentActivityState::working,
            name + " is working (" + std::to_string(std::llround(inputs.cpuPercent)) + "% CPU)"};
  }
  if (inputs.titleShowsWorking || inputs.graceRemaining) return {AgentActivityState::working, name + " is working"};
  return {AgentActivityState::waitingInput, name + " is idle \u2014 likely waiting for input"};
}

bool PaneAgentActivityDetector::matchesAgentCLI(const std::optional<std::string>& command,
                                                const std::optional<std::string>& argv) {
  const std::vector<std::string> argWords = words(argv);
  // Tested before the command name, since a known agent started with "serve" must not match either
  // way.
  if (std::ranges::find(argWords, "serve") != argWords.end()) return false;
  if (command && isKnownAgent(lowercased(*command))) return true;
  // Each word counts, not just the first, so an agent run through an interpreter or a shell is
  // found. The path is cut off but an extension is not, so a file named after an agent with ".txt"
  // added does not match.
  return std::ranges::any_of(argWords, [](const std::string& word) { return isKnownAgent(lastPathPiece(word)); });
}

bool PaneAgentActivityDetector::titleShowsWorking(std::string_view title) {
  const std::optional<char32_t> first = firstScalar(title);
  // U+2800, the blank pattern, is no spinner frame.
  return first && ((*first >= U'\u2801' && *first <= U'\u28FF') || (*first >= U'\u25D0' && *first <= U'\u25D3'));
}

PaneAgentActivityDetector::PaneAgentActivityDetector(TabRuntime& runtime, SurfaceViewModel& surface)
    : PaneAgentActivityDetector(runtime, surface, {AgentManagerRegistry::shared(), NotificationCenter::shared()}) {}

PaneAgentActivityDetector::PaneAgentActivityDetector(TabRuntime& runtime, SurfaceViewModel& surface, Sources sources)
    : runtime_(runtime), surface_(surface.weak_from_this()), sources_(sources) {
  connections_.push_back(surface.progressReport.observe(
      [this](const std::optional<Action::ProgressReport>& report) { progressChanged(report); }));
  connections_.push_back(surface.titleState.title.observe([this](const std::string& title) { titleChanged(title); }));
  // The foreground is read and matched here before its handlers are connected, so the first
  // recompute does not have to wait for a change.
  inputs_.foregroundCommand = runtime.foregroundCommand.get();
  foregroundArgv_ = runtime.foregroundArgv.get();
  inputs_.foregroundMatchesAgentCLI = matchesAgentCLI(inputs_.foregroundCommand, foregroundArgv_);
  connections_.push_back(runtime.foregroundCommand.changed.connect([this](const auto&) { foregroundChanged(); }));
  connections_.push_back(runtime.foregroundArgv.changed.connect([this](const auto&) { foregroundChanged(); }));
  connections_.push_back(runtime.stats.cpuPercent.observe([this](double cpu) { cpuChanged(cpu); }));
  focusObserver_ = sources_.notifications.addObserver(
      BaseTerminalController::focusedSurfaceChanged, nullptr,
      [this](const Notification& notification) { focusChanged(notification); });
  attachWindowAgent();
  // attach recomputes by itself, but only when the window has an agent; this call gives the
  // runtime a state in the other cases.
  recompute();
}

PaneAgentActivityDetector::~PaneAgentActivityDetector() {
  sources_.notifications.removeObserver(focusObserver_);
  // Leaves no timer queued that captured this detector.
  if (quietGraceTimer_) MainQueue::shared().cancel(quietGraceTimer_);
}

void PaneAgentActivityDetector::progressChanged(const std::optional<Action::ProgressReport>& report) {
  inputs_.oscState = report ? std::optional(report->state) : std::nullopt;
  inputs_.oscProgress = report ? report->progress : std::nullopt;
  recompute();
}

void PaneAgentActivityDetector::titleChanged(const std::string& title) {
  const bool working = titleShowsWorking(title);
  // A spinner changes the title with each frame, but only its appearing or going matters, so the
  // frames between cause no work.
  if (working == inputs_.titleShowsWorking) return;
  inputs_.titleShowsWorking = working;
  // The flag is stored even without an agent in the foreground, ready for one that starts later.
  if (inputs_.foregroundMatchesAgentCLI) recompute();
}

// Serves both the command's and the command line's signal, and rereads both values each time.
void PaneAgentActivityDetector::foregroundChanged() {
  const std::optional<std::string> previous = std::exchange(inputs_.foregroundCommand, runtime_.foregroundCommand.get());
  foregroundArgv_ = runtime_.foregroundArgv.get();
  inputs_.foregroundMatchesAgentCLI = matchesAgentCLI(inputs_.foregroundCommand, foregroundArgv_);
  // The same command means the report and the quiet period still belong to it; only the match may
  // have changed.
  if (previous == inputs_.foregroundCommand) {
    recompute();
    return;
  }
  // With no program before, a report made at the prompt is kept for the program that starts now.
  if (previous) {
    // The program that made the report ended or gave way to another.
    inputs_.oscState.reset();
    inputs_.oscProgress.reset();
    // Back at the prompt the pane drops the report as well. When another program takes over, only
    // this detector forgets it.
    if (!inputs_.foregroundCommand) {
      if (const std::shared_ptr<SurfaceViewModel> surface = surface_.lock(); surface && surface->progressReport.get()) {
        surface->setProgressReport(std::nullopt);
      }
    }
  }
  // The next program must not inherit a busy spell or quiet period from the last one.
  grace_ = {};
  recompute();
}

void PaneAgentActivityDetector::cpuChanged(double cpu) {
  // Taken before the new value is stored, as the crossing below compares old with new.
  const bool wasBusy = inputs_.cpuPercent >= busyPercent;
  inputs_.cpuPercent = cpu;
  const bool reportSilent = !inputs_.oscState || inputs_.oscState == ProgressState::remove;
  // The value is kept in any case, but it changes the verdict only for an agent that no report
  // overrides.
  if (!inputs_.foregroundMatchesAgentCLI || !reportSilent) return;
  const bool busy = cpu >= busyPercent;
  if (busy != wasBusy) {
    grace_.update(busy, MainQueue::shared().now());
    recompute();
  } else if (busy && std::abs(cpu - cpuAtLastReason_) >= reasonStepPercent) {
    recompute();
  }
}

void PaneAgentActivityDetector::focusChanged(const Notification& notification) {
  // Focus affects the verdict only while the window's agent streams.
  if (!inputs_.windowAgentStreaming) return;
  const std::shared_ptr<SurfaceViewModel> surface = surface_.lock();
  if (surface == nullptr) return;
  // The cast is unchecked, so this notification has to be sent with a BaseTerminalController as
  // its sender.
  const auto* const controller = static_cast<const BaseTerminalController*>(notification.sender);
  if (controller != nullptr && controller->surfaceTree.get().contains(*surface)) recompute();
}

// False whenever the surface, its controller or the focused pane is missing, so an unknown focus
// does not hide the window's agent.
bool PaneAgentActivityDetector::anotherPaneFocused() const {
  const std::shared_ptr<SurfaceViewModel> surface = surface_.lock();
  if (surface == nullptr) return false;
  const std::shared_ptr<BaseTerminalController> controller = BaseTerminalController::controllerForView(*surface);
  if (controller == nullptr) return false;
  const std::shared_ptr<SurfaceViewModel> focused = controller->focusedSurface();
  return focused != nullptr && focused != surface;
}

void PaneAgentActivityDetector::attachWindowAgent() {
  const std::shared_ptr<SurfaceViewModel> surface = surface_.lock();
  if (surface == nullptr) return;
  const std::shared_ptr<BaseTerminalController> controller = BaseTerminalController::controllerForView(*surface);
  if (controller == nullptr || controller->window() == nullptr) return;
  if (AgentManager* const agent = sources_.agents.manager(*controller->window())) attach(*agent, *controller->window());
}

void PaneAgentActivityDetector::attach(AgentManager& agent, const PlatformWindow& window) {
  observedAgent_ = agent.weak_from_this();
  observedWindow_ = &window;
  // Assigning replaces the connection to an agent followed before. The handler goes through the
  // weak pointer, and an agent that is gone counts as not streaming.
  agentConnection_ = agent.streamingOrProjectChanged.connect([this] {
    const std::shared_ptr<AgentManager> observed = observedAgent_.lock();
    inputs_.windowAgentStreaming = observed != nullptr && observed->isStreaming();
    recompute();
  });
  // Read at once, so an agent already in mid-reply shows without waiting for its next signal.
  inputs_.windowAgentStreaming = agent.isStreaming();
  recompute();
}

void PaneAgentActivityDetector::detach() {
  agentConnection_ = {};
  observedAgent_.reset();
  observedWindow_ = nullptr;
  // Only a streaming agent can have affected the state, so otherwise there is nothing to
  // recompute.
  if (std::exchange(inputs_.windowAgentStreaming, false)) recompute();
}

void PaneAgentActivityDetector::refreshAgentBinding() {
  const std::shared_ptr<SurfaceViewModel> surface = surface_.lock();
  if (surface == nullptr) return;
  const std::shared_ptr<BaseTerminalController> controller = BaseTerminalController::controllerForView(*surface);
  const PlatformWindow* const window = controller != nullptr ? controller->window() : nullptr;
  const std::shared_ptr<AgentManager> observed = observedAgent_.lock();
  // A pane without a window for now keeps the binding it has.
  if (window == nullptr) return;
  AgentManager* const current = sources_.agents.manager(*window);
  if (observed != nullptr && window == observedWindow_ && current == observed.get()) return;
  if (current != nullptr && current != observed.get()) {
    attach(*current, *window);
  } else if (current == nullptr && observedWindow_ != window && observed != nullptr) {
    detach();
  }
}

void PaneAgentActivityDetector::recompute() {
  // No signal reports the passing of time, so what is left of the quiet period is worked out
  // afresh on each run.
  inputs_.graceRemaining = grace_.remaining(MainQueue::shared().now());
  inputs_.anotherPaneFocused = inputs_.windowAgentStreaming && anotherPaneFocused();
  Activity next = activity(inputs_);
  // Inside the quiet period the agent still counts as working until it ends.
  if (inputs_.foregroundMatchesAgentCLI && inputs_.graceRemaining && next.state == AgentActivityState::working &&
      inputs_.cpuPercent < busyPercent && !inputs_.titleShowsWorking &&
      (!inputs_.oscState || inputs_.oscState == ProgressState::remove)) {
    startGraceTimer(*inputs_.graceRemaining);
  }
  runtime_.setAgentActivity(next.state, std::move(next.reason));
  cpuAtLastReason_ = inputs_.cpuPercent;
}

void PaneAgentActivityDetector::startGraceTimer(std::chrono::nanoseconds delay) {
  // One timer at a time. If it belongs to an earlier quiet period it fires early for the present
  // one, and its recompute starts another for the time left.
  if (quietGraceTimer_) return;
  quietGraceTimer_ = MainQueue::shared().postAfter(delay, [this, alive = std::weak_ptr(alive_)] {
    // Checked before any member is touched, as this may no longer exist.
    if (alive.expired()) return;
    // Cleared before recompute, or startGraceTimer would see a running timer and not start the
    // next.
    quietGraceTimer_ = {};
    recompute();
  });
}

}  // namespace vorlix
