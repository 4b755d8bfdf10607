/*
 * Keeps a set of desktop-wide key grabs in line with the core's bindings and routes the presses
 * they deliver. A start leads to schedulePreflight, which asks the grabber for the keys still
 * missing; grabAnswered then either marks the tap up or sets a timer that leads back to
 * schedulePreflight. The generation counter ties an answer to the attempt it belongs to: an
 * outdated answer may still add to held_, but no longer changes the state. Timers, answers and
 * grabber handlers reach the tap through a weak pointer to self_, so they do nothing once it is
 * gone.
 */
#include "terminal/keys/GlobalEventTap.h"

#include <algorithm>
#include <cmath>

#include "base/Logger.h"
#include "base/MainThread.h"
#include "terminal/keys/GlobalKeyGrabs.h"
#include "terminal/keys/KeyTriggerText.h"

namespace vorlix {

namespace {

constexpr Logger log{"GlobalEventTap"};
constexpr std::chrono::milliseconds trust_recheck_delay{500};

bool contains(const std::vector<KeyGrab>& grabs, const KeyGrab& grab) {
  return std::ranges::find(grabs, grab) != grabs.end();
}

// Modifier words come in the fixed order of the table, so Ctrl, Alt and Shift on keycode 57 read
// "keycode=57 modifiers=shift+alt+ctrl".
std::string describe(const GrabbedKeyPress& key) {
  std::string text = "keycode=" + std::to_string(key.keycode) + " modifiers=";
  const std::pair<bool KeyModifiers::*, std::string_view> words[] = {
      {&KeyModifiers::command, "super"}, {&KeyModifiers::shift, "shift"},
      {&KeyModifiers::option, "alt"},    {&KeyModifiers::control, "ctrl"},
  };
  std::string held;
  for (const auto& [bit, word] : words) {
    if (key.modifiers.*bit) held.append(held.empty() ? "" : "+").append(word);
  }
  text += held.empty() ? "none" : held;
  if (key.isRepeat) text += " repeat";
  return text;
}

}  // namespace

std::chrono::duration<double> GlobalEventTap::RetryBackoff::delayAfter(int failures) {
  // The exponent is clamped before the power is taken, so a huge count cannot overflow: 5 failures
  // give 32 seconds, 6 give 64, cut to 60. A count of 0 or less gives 1 second.
  const double seconds = std::exp2(std::min(std::max(failures, 0), 17));
  return std::chrono::duration<double>(std::min(seconds, 60.0));
}

GlobalEventTap::GlobalEventTap() : GlobalEventTap(Services{}) {}

GlobalEventTap::GlobalEventTap(Services services)
    : services_(std::move(services)), self_(std::make_shared<GlobalEventTap*>(this)) {
  if (services_.grabber != nullptr) {
    const std::weak_ptr<GlobalEventTap*> self = self_;
    services_.grabber->setHandlers({
        .keyPressed =
            [self](const GrabbedKeyPress& key) {
              if (const auto alive = self.lock()) (*alive)->handleEvent(key);
            },
        .keymapChanged =
            [self] {
              if (const auto alive = self.lock()) (*alive)->keymapChanged();
            },
    });
  }
}

// The grabber must outlive the tap, since both the release of held keys and the clearing of the
// handlers call it here.
GlobalEventTap::~GlobalEventTap() {
  stop();
  if (services_.grabber != nullptr) services_.grabber->setHandlers({});
}

GlobalEventTap& GlobalEventTap::shared() {
  static GlobalEventTap tap;
  return tap;
}

MainQueue& GlobalEventTap::queue() {
  // Looked up only when a timer is first needed and then kept, so a tap that sets no timer does
  // not touch the shared queue.
  if (services_.queue == nullptr) services_.queue = &MainQueue::shared();
  return *services_.queue;
}

bool GlobalEventTap::isAvailable() const { return services_.grabber != nullptr && services_.grabber->isAvailable(); }

void GlobalEventTap::start() {
  assertMainThread("GlobalEventTap::start");
  if (state_ == State::up) {
    // Only the named keys are grabbed, so changed bindings need new grabs.
    if (wantedGrabs() != held_) regrab();
    return;
  }
  cancelTimer();
  // An answer still pending from an earlier start must not decide this one.
  ++generation_;
  backoff_.failures = 0;
  if (!isAvailable()) {
    if (!told_unavailable_) log.notice("global keybindings need an X11 session; not available here");
    told_unavailable_ = true;
    return;
  }
  trust_observers_ = true;
  schedulePreflight();
}

void GlobalEventTap::stop() {
  cancelTimer();
  trust_observers_ = false;
  // Answers still on their way become outdated, and once the state is disarmed grabAnswered gives
  // back whatever they granted.
  ++generation_;
  backoff_.failures = 0;
  if (state_ == State::up) log.debug("invalidating event tap mach port");
  releaseGrabs();
  state_ = State::disarmed;
}

std::vector<KeyGrab> GlobalEventTap::wantedGrabs() const {
  if (services_.core == nullptr) return {};
  const XkbTranslator* const keymap = services_.keymap ? services_.keymap() : nullptr;
  return keyGrabsFor(services_.core->globalTriggers(), keymap);
}

// Needs a grabber: start arms the observers and timers that lead here only after isAvailable has
// said yes. Keys no longer wanted are let go first, those still wanted stay grabbed, and just the
// difference is requested.
void GlobalEventTap::schedulePreflight() {
  const std::vector<KeyGrab> wanted = wantedGrabs();
  std::vector<KeyGrab> stale;
  std::ranges::copy_if(held_, std::back_inserter(stale), [&](const KeyGrab& grab) { return !contains(wanted, grab); });
  if (!stale.empty()) {
    services_.grabber->ungrab(stale);
    std::erase_if(held_, [&](const KeyGrab& grab) { return contains(stale, grab); });
  }
  std::vector<KeyGrab> asked;
  std::ranges::copy_if(wanted, std::back_inserter(asked), [&](const KeyGrab& grab) { return !contains(held_, grab); });
  // A regrab while up keeps its state during the request; only a refusal takes it down.
  if (state_ != State::up) state_ = State::waitingForCheck;
  // The answer names just the refused keys, so the callback carries a copy of what was asked to
  // work out what was granted. The request is made even when nothing is missing, because its
  // answer is what brings the tap up.
  services_.grabber->grab(asked, [self = std::weak_ptr(self_), generation = generation_,
                                  asked](std::vector<KeyGrab> refused) {
    if (const auto alive = self.lock()) (*alive)->grabAnswered(generation, asked, refused);
  });
}

void GlobalEventTap::grabAnswered(std::uint64_t generation, const std::vector<KeyGrab>& asked,
                                  const std::vector<KeyGrab>& refused) {
  // What was granted is held whatever became of the request.
  std::vector<KeyGrab> granted;
  std::ranges::copy_if(asked, std::back_inserter(granted), [&](const KeyGrab& grab) { return !contains(refused, grab); });
  // Nothing would release these grabs later, since stop has already emptied held_.
  if (state_ == State::disarmed) {
    services_.grabber->ungrab(granted);
    return;
  }
  for (const KeyGrab& grab : granted) {
    // Two overlapping requests can both be granted the same key; it is recorded once.
    if (!contains(held_, grab)) held_.push_back(grab);
  }
  // The grants above are kept, but a newer attempt decides the state and the back-off.
  if (generation != generation_) return;
  if (refused.empty()) {
    if (state_ != State::up) becomeUp();
    return;
  }
  // Another program holds a key: only those are tried again.
  log.debug("creating global event tap failed despite a listen grant");
  trust_observers_ = true;
  scheduleRetry();
}

void GlobalEventTap::becomeUp() {
  cancelTimer();
  trust_observers_ = false;
  backoff_.failures = 0;
  state_ = State::up;
  log.info("global event tap enabled for global keybinds");
}

void GlobalEventTap::scheduleRetry() {
  cancelTimer();
  // Counted before the delay is computed, so the first refusal waits 2 seconds rather than 1.
  ++backoff_.failures;
  const std::chrono::duration<double> delay = RetryBackoff::delayAfter(backoff_.failures);
  log.debug("global event tap not up yet; next check in {:f}s", delay.count());
  state_ = State::waitingForTimer;
  enable_timer_ = queue().postAfter(std::chrono::duration_cast<std::chrono::nanoseconds>(delay),
                                    [self = std::weak_ptr(self_)] {
                                      const auto alive = self.lock();
                                      // The id of the timer that just ran is cleared before the
                                      // check, so that cancelTimer does not later cancel a timer
                                      // that is already spent.
                                      if (!alive) return;
                                      (*alive)->enable_timer_ = {};
                                      (*alive)->schedulePreflight();
                                    });
}

void GlobalEventTap::applicationDidBecomeActive() { trustMaybeChanged(); }

void GlobalEventTap::trustMaybeChanged() {
  // Ignored when up, and also when disarmed, because stop clears trust_observers_.
  if (state_ == State::up || !trust_observers_) return;
  // Replacing the pending timer, be it a long back-off or an earlier recheck, folds a burst of
  // notices into one check, half a second after the last.
  cancelTimer();
  ++generation_;
  backoff_.failures = 0;
  state_ = State::waitingForTimer;
  enable_timer_ = queue().postAfter(trust_recheck_delay, [self = std::weak_ptr(self_)] {
    const auto alive = self.lock();
    if (!alive) return;
    (*alive)->enable_timer_ = {};
    (*alive)->schedulePreflight();
  });
}

// The grabs name keycodes, which a new keymap may give other keys: as
// when the system switches a tap off, they are made again at once.
void GlobalEventTap::keymapChanged() {
  if (state_ != State::up) {
    trustMaybeChanged();
    return;
  }
  log.error("global event tap disabled by system; re-enabling");
  regrab();
}

void GlobalEventTap::regrab() {
  // The release has to come before the preflight: with held_ empty all wanted keys are asked for
  // again, whereas keys still listed there would be skipped and keep their old grab.
  ++generation_;
  releaseGrabs();
  schedulePreflight();
}

void GlobalEventTap::cancelTimer() {
  if (enable_timer_) queue().cancel(enable_timer_);
  enable_timer_ = {};
}

void GlobalEventTap::releaseGrabs() {
  if (!held_.empty()) services_.grabber->ungrab(held_);
  held_.clear();
}

bool GlobalEventTap::handleEvent(const GrabbedKeyPress& key) {
  // The checks run before any lookup, so a press that fails one reaches neither the shortcuts nor
  // the core.
  if (services_.applicationIsActive && services_.applicationIsActive()) return false;
  if (services_.core == nullptr || !services_.core->hasApp()) return false;
  const XkbTranslator* const keymap = services_.keymap ? services_.keymap() : nullptr;
  if (keymap == nullptr || key.keycode == 0) return false;

  // Custom shortcuts fire on the first press only; repeats of a held key skip them and go on to
  // the core.
  if (!key.isRepeat) {
    // What the key types with Shift and the layout applied, no other modifier.
    const std::string characters = keymap->texts(key.keycode, {.shift = key.modifiers.shift}).text;
    if (const std::optional<std::string> trigger = keyTriggerString(key.modifiers, key.keycode, characters)) {
      GlobalCustomShortcuts& shortcuts =
          services_.shortcuts != nullptr ? *services_.shortcuts : GlobalCustomShortcuts::none();
      // While a shortcut is being recorded the match is skipped, and the press falls through to
      // the core.
      if (!shortcuts.isRecording()) {
        // The trigger is normalized before the lookup, so implementations compare against one
        // spelling. A match ends the handling here, and the core does not see the press.
        if (const std::optional<CustomShortcut> shortcut = shortcuts.lookupGlobal(normalizeKeyTrigger(*trigger))) {
          shortcuts.perform(*shortcut);
          log.info("global custom shortcut handled trigger={}", *trigger);
          return true;
        }
      }
    }
  }

  // What is left after Control and Command are cleared is passed as the consumed modifiers:
  // Ctrl+Alt+Shift is sent whole in mods, with Alt and Shift in consumedMods.
  KeyModifiers unconsumed = key.modifiers;
  unconsumed.control = false;
  unconsumed.command = false;
  const Input::KeyEvent event{
      .action = Input::Action::press,
      .keycode = key.keycode,
      .text = std::nullopt,
      .composing = false,
      .mods = Input::modsFromEventFlags(key.modifiers),
      .consumedMods = Input::modsFromEventFlags(unconsumed),
      .unshiftedCodepoint = keymap->translate(key.keycode, {}).unshifted,
  };
  if (services_.core->key(event)) {
    log.info("global key event handled event={}", describe(key));
    return true;
  }
  log.debug("grabbed key event used by no binding event={}", describe(key));
  return false;
}

}  // namespace vorlix
