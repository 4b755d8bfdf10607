/*
 * Carries what the core reports about a pane, and what is asked of its title, progress, search and
 * inspector, into the pane's published values. A notification finds its row in a table, its user
 * info becomes a piece of work, and the work runs on a later turn of the main queue, or during the
 * post for the bell. Four delays share one pattern: cancel the old timer, arm a new one, forget
 * its id when it fires. The timers hold the pane by plain reference, so stopNoticeTimers has to
 * run before the pane goes. Searches reach the core as binding actions.
 */
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Interaction.h"
#include "base/MainThread.h"
#include "base/Task.h"
#include "base/Utf8.h"
#include "bridge/ActionNames.h"
#include "bridge/SecureInput.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view placeholderTitle = "🐚";
constexpr auto titleFallbackDelay = 500ms;
constexpr auto terminalTitleDebounce = 75ms;
constexpr auto progressReportLifetime = 15s;
constexpr auto shortNeedleDelay = 300ms;

// What a notice does to the pane; empty when its user info holds nothing
// for it.
using NoticeWork = std::function<void(SurfaceViewModel&)>;

// The work of `apply` with the value under `key`, when there is one of
// type T.
template <class T, class Apply>
NoticeWork withValue(const UserInfo& userInfo, std::string_view key, Apply apply) {
  // A missing key and a value of another type both give empty work, which drops the notice: an
  // unsigned 1 under the health key is not the std::int32_t asked for.
  std::optional<T> found = userInfo.get<T>(key);
  if (!found) return {};
  // The work owns its value, as it may run long after the notification and its user info are gone.
  return [value = std::move(*found), apply](SurfaceViewModel& model) { apply(model, value); };
}

NoticeWork rendererHealth(const UserInfo& userInfo) {
  return withValue<std::int32_t>(userInfo, UserInfoKeys::health, [](SurfaceViewModel& model, std::int32_t health) {
    // Anything other than the healthy value counts as unhealthy.
    model.healthy.set(health == NIMBREL_RENDERER_HEALTHY);
  });
}

NoticeWork continueKeySequence(const UserInfo& userInfo) {
  using Step = std::optional<KeyboardShortcut>;
  return withValue<Step>(userInfo, UserInfoKeys::keySequenceKey, [](SurfaceViewModel& model, const Step& step) {
    // The value is itself optional: the key can be there and hold no step, which leaves the
    // sequence as it was.
    if (!step) return;
    // The list is copied, extended and set as a whole, so the change goes out through the
    // published value. The same is done for the key tables.
    std::vector<KeyboardShortcut> sequence = model.keySequenceState.keySequence.get();
    sequence.push_back(*step);
    model.keySequenceState.keySequence.set(std::move(sequence));
  });
}

NoticeWork endKeySequence(const UserInfo&) {
  return [](SurfaceViewModel& model) { model.keySequenceState.reset(); };
}

// The tables form a stack. Deactivating takes off the newest and does not look at the name:
// "resize", "move" becomes "resize".
NoticeWork changeKeyTable(const UserInfo& userInfo) {
  return withValue<Action::KeyTable>(
      userInfo, UserInfoKeys::keyTableAction, [](SurfaceViewModel& model, const Action::KeyTable& change) {
        std::vector<std::string> tables = model.keyTables.get();
        switch (change.kind) {
          case Action::KeyTable::Kind::activate:
            tables.push_back(change.name);
            break;
          case Action::KeyTable::Kind::deactivate:
            // The core may deactivate with none active, and pop_back on an empty vector is
            // undefined.
            if (!tables.empty()) tables.pop_back();
            break;
          case Action::KeyTable::Kind::deactivateAll:
            tables.clear();
            break;
        }
        model.keyTables.set(std::move(tables));
      });
}

NoticeWork changeConfig(const UserInfo& userInfo) {
  using Shared = std::shared_ptr<const Config>;
  return withValue<Shared>(userInfo, Notifications::configDidChange, [](SurfaceViewModel& model, const Shared& config) {
    // A null pointer has the right type and gets past withValue, so it is checked here before it
    // is followed.
    if (config) model.derivedConfig.set(DerivedConfig(*config));
  });
}

NoticeWork changeColor(const UserInfo& userInfo) {
  return withValue<Action::ColorChange>(
      userInfo, Notifications::colorDidChange, [](SurfaceViewModel& model, const Action::ColorChange& change) {
        // The palette, foreground and cursor colours are the core's to draw.
        if (change.kind.tag == Action::ColorChange::Kind::Tag::background) {
          model.backgroundState.backgroundColor.set(change.color);
        }
      });
}

NoticeWork ringBell(const UserInfo&) {
  return [](SurfaceViewModel& model) { model.bell.set(true); };
}

NoticeWork changeReadonly(const UserInfo& userInfo) {
  return withValue<bool>(userInfo, UserInfoKeys::readonly,
                         [](SurfaceViewModel& model, bool readonly) { model.readonly.set(readonly); });
}

struct CoreNotice {
  std::string_view name;
  NoticeWork (*work)(const UserInfo&);
  // The bell shows during the post; the rest waits for a later turn.
  bool atOnce = false;
};

// Rows live as long as the program, which lets each observer keep a reference to its own.
constexpr CoreNotice coreNotices[] = {
    {Notifications::didUpdateRendererHealth, rendererHealth},
    {Notifications::didContinueKeySequence, continueKeySequence},
    {Notifications::didEndKeySequence, endKeySequence},
    {Notifications::didChangeKeyTable, changeKeyTable},
    {Notifications::configDidChange, changeConfig},
    {Notifications::colorDidChange, changeColor},
    {Notifications::bellDidRing, ringBell, true},
    {Notifications::didChangeReadonly, changeReadonly},
};

// Runs `work` on `model` once, `delay` from now. The timer holds the model
// plainly, the model cancelling it when it goes, and keeps it while the
// work runs, which may drop the model's last other holder.
template <class Work>
TimerId runLater(SurfaceViewModel& model, std::chrono::nanoseconds delay, Work work) {
  return MainQueue::shared().postAfter(delay, [&model, work = std::move(work)] {
    // Taken before the work, so that the pane is destroyed at the earliest when this block ends.
    // The reference is good only while the pane lives: keep every id from here in a field that
    // stopNoticeTimers cancels.
    const std::shared_ptr<SurfaceViewModel> alive = model.shared_from_this();
    work(model);
  });
}

// A pane that outlives its queue (the last holder was a block the queue
// dropped as it went) finds its timers gone with it.
void cancelTimer(TimerId& timer) {
  MainQueue* const queue = MainQueue::installed();
  if (timer && queue != nullptr) queue->cancel(timer);
  // Cleared even when there is no queue left, so a second call finds nothing to cancel.
  timer = {};
}

// One or two Unicode scalars: too short to search at every key.
bool isShortNeedle(std::string_view needle) { return !needle.empty() && utf8PrefixLength(needle, 2) == needle.size(); }

// The arguments are taken by value because the coroutine is suspended past its caller's return.
// The pane is held weakly, so an open prompt does not keep a closed one alive.
Task<void> askForTitle(std::weak_ptr<SurfaceViewModel> weak, std::string current,
                       std::function<void(SurfaceViewModel&, std::string)> entered) {
  std::string message = "Change Terminal Title";
  std::string informative = "Leave blank to restore the default.";
  std::string placeholder;
  std::vector<std::string> buttons{"OK", "Cancel"};
  PromptAnswer answer = co_await Interaction::shared().prompt(std::move(message), std::move(informative),
                                                              std::move(current), std::move(placeholder),
                                                              std::move(buttons));
  // The answer is an index into the buttons: 0 is OK, and anything else changes nothing.
  if (answer.button != 0) co_return;
  if (const std::shared_ptr<SurfaceViewModel> model = weak.lock()) entered(*model, std::move(answer.text));
}

}  // namespace

void SurfaceViewModel::followCoreNotices() {
  for (const CoreNotice& notice : coreNotices) {
    notice_observers_.observe(notice.name, this, [this, &notice](const Notification& posted) {
      // Built during the post, while the user info is there to read; just the finished work is
      // carried to the later turn.
      NoticeWork work = notice.work(posted.userInfo);
      if (!work) return;
      if (notice.atOnce) return work(*this);
      // A pane that goes between the post and this turn is not kept alive, and its work is
      // skipped.
      MainQueue::shared().post([weak = weak_from_this(), work = std::move(work)] {
        if (const std::shared_ptr<SurfaceViewModel> model = weak.lock()) work(*model);
      });
    });
  }
  titleFallbackTimer = runLater(*this, titleFallbackDelay, [](SurfaceViewModel& model) {
    // Forgotten first, as it has fired: setTitle below would otherwise try to cancel it.
    model.titleFallbackTimer = {};
    if (model.titleState.title.get().empty()) model.setTitle(std::string(placeholderTitle));
  });
}

// Each timer armed through runLater must be listed here, or it could fire on a pane that no longer
// exists.
void SurfaceViewModel::stopNoticeTimers() {
  for (TimerId* timer : {&titleChangeTimer, &titleFallbackTimer, &progressReportTimer, &pending_search_needle_}) {
    cancelTimer(*timer);
  }
}

// Each title restarts the 75 ms, so of a burst just the last is used: titles at 0, 10 and 20 ms
// give one change, at 95 ms.
void SurfaceViewModel::setTitleFromTerminal(std::string title) {
  assertMainThread("SurfaceViewModel::setTitleFromTerminal");
  cancelTimer(titleChangeTimer);
  titleChangeTimer = runLater(*this, terminalTitleDebounce, [title = std::move(title)](SurfaceViewModel& model) {
    model.titleChangeTimer = {};
    // A title of the user's is in force: the terminal's waits behind it.
    if (model.titleFromTerminal) {
      // Kept out of sight until the user clears their own title, when titleEntered brings it back.
      model.titleFromTerminal = title;
    } else {
      model.setTitle(title);
    }
  });
}

void SurfaceViewModel::setTitle(std::string title) {
  assertMainThread("SurfaceViewModel::setTitle");
  titleState.title.set(std::move(title));
  // Any title that is not empty makes the placeholder needless. An empty one leaves the timer
  // running, so the placeholder can still come.
  if (!titleState.title.get().empty()) cancelTimer(titleFallbackTimer);
}

void SurfaceViewModel::promptTitle() {
  assertMainThread("SurfaceViewModel::promptTitle");
  auto entered = [](SurfaceViewModel& model, std::string entry) { model.titleEntered(std::move(entry)); };
  static_cast<void>(spawn(askForTitle(weak_from_this(), titleState.title.get(), entered)));
}

// titleFromTerminal holds a value just as long as a title of the user's is in force; that is how
// the terminal's titles know to wait.
void SurfaceViewModel::titleEntered(std::string entry) {
  if (entry.empty()) {
    std::string restored = std::move(titleFromTerminal).value_or(std::string(placeholderTitle));
    // Moving the text out leaves the optional engaged. Without the reset the restored title would
    // be put behind a user title that is no longer there, and never shown.
    titleFromTerminal.reset();
    setTitleFromTerminal(std::move(restored));
    return;
  }
  // A second title of the user's keeps the terminal's it held already.
  if (!titleFromTerminal) titleFromTerminal = titleState.title.get();
  setTitle(std::move(entry));
}

void SurfaceViewModel::setProgressReport(std::optional<Action::ProgressReport> report) {
  assertMainThread("SurfaceViewModel::setProgressReport");
  progressReport.set(std::move(report));
  // Done for an empty report too, so a cleared report leaves no timer that could cut a later one
  // short.
  cancelTimer(progressReportTimer);
  if (!progressReport.get()) return;
  // Each report gets the full 15 s: one at 0 s followed by one at 10 s goes at 25 s.
  progressReportTimer = runLater(*this, progressReportLifetime, [](SurfaceViewModel& model) {
    model.progressReportTimer = {};
    // The call with no report returns before the arming, so this does not go round.
    model.setProgressReport(std::nullopt);
  });
}

void SurfaceViewModel::setSearchState(std::shared_ptr<SearchState> state) {
  assertMainThread("SurfaceViewModel::setSearchState");
  const std::shared_ptr<SearchState> previous = searchState.get();
  // The same search again goes on as it was.
  if (state == previous) return;
  searchState.set(state);
  // Comes before the new needle is followed: a delayed needle of the old search would otherwise
  // still be sent to the core.
  stopFollowingSearchNeedle();
  if (state) {
    // Its needle as it is now is the first to go.
    searchNeedleCancellable =
        state->needle.observe([this](const std::string& needle) { searchNeedleChanged(needle); });
  } else {
    // Reached once per search, since setting null again returns above.
    performBindingAction("end_search");
  }
}

void SurfaceViewModel::searchNeedleChanged(const std::string& needle) {
  // Only the newest needle is followed.
  cancelTimer(pending_search_needle_);
  std::string action = "search:" + needle;
  // The count is of scalars, not bytes: "a" and "éé" wait 300 ms, "abc" goes at once. So does the
  // empty needle, without waiting behind a short one it replaces.
  if (!isShortNeedle(needle)) return performBindingAction(action);
  pending_search_needle_ = runLater(*this, shortNeedleDelay, [action = std::move(action)](SurfaceViewModel& model) {
    model.pending_search_needle_ = {};
    model.performBindingAction(action);
  });
}

void SurfaceViewModel::stopFollowingSearchNeedle() {
  searchNeedleCancellable.disconnect();
  cancelTimer(pending_search_needle_);
}

void SurfaceViewModel::performBindingAction(const std::string& action) {
  // Without a surface the action is dropped and the signal stays silent, so listeners hear just of
  // actions handed on.
  if (!surfaceModel) return;
  surfaceModel->perform(action);
  bindingActionPerformed.emit(action);
}

void SurfaceViewModel::closeSearch() {
  assertMainThread("SurfaceViewModel::closeSearch");
  // Runs on a later turn, after the search state below is cleared, and holds the pane until then.
  MainQueue::shared().post([pane = shared_from_this()] { focusSurfaceView(pane, nullptr, 0.05); });
  setSearchState(nullptr);
}

void SurfaceViewModel::setInspectorVisible(bool visible) {
  assertMainThread("SurfaceViewModel::setInspectorVisible");
  const bool wasVisible = inspectorVisible.get();
  inspectorVisible.set(visible);
  // Frees on the step from visible to hidden alone, so hiding twice does not free twice.
  if (!wasVisible || visible || !surfaceModel) return;
  nimbrel_inspector_free(surface());
  inspectorFreed.emit();
}

void SurfaceViewModel::setPasswordInput(bool on) {
  assertMainThread("SurfaceViewModel::setPasswordInput");
  passwordInput = on;
  SecureInput& secureInput = SecureInput::shared();
  if (!on) return secureInput.removeScoped(this);
  // Keyed by the pane's bare address, so the entry must not outlast the pane. It records whether
  // the pane has focus now, and is written before apply reads the entries.
  secureInput.scoped[this] = focused;
  secureInput.apply();
}

}  // namespace vorlix
