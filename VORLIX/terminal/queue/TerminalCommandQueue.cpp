/*
 * Keeps a list of waiting commands for each pane and types the head of a list into the pane's
 * surface when a finished command is reported for that pane. An entry reaches a list through
 * attach, which also sets up the pane's weak reference and its observer. The observer posts a task
 * to the main queue, and that task calls sendNext with the exit code. The lists, references and
 * observers share one kind of key and are dropped together in pruneDetached. Lists are altered
 * before the notices go out, so a listener that reads entries sees the new state.
 */
#include "terminal/queue/TerminalCommandQueue.h"

#include <algorithm>
#include <utility>

#include "base/MainQueue.h"
#include "base/UserInfo.h"
#include "bridge/ActionNames.h"
#include "bridge/Input.h"
#include "bridge/InputKeys.h"
#include "bridge/Surface.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/intel/CommandProvenanceTracker.h"
#include "terminal/queue/QueueText.h"
#include "terminal/runtime/TabRuntime.h"
#include "terminal/runtime/TabRuntimeRegistry.h"

namespace vorlix {
namespace {

// What the queue's aborts report when no command failed.
constexpr int no_exit_code = -1;

// Looks for the code under both integer types, the narrower first. A notice holding neither gives
// none, which sendNext does not take for a failure.
std::optional<std::int64_t> exitCodeOf(const UserInfo& info) {
  const std::string_view key = UserInfoKeys::exitCode;
  if (const std::optional<int> code = info.get<int>(key)) return *code;
  if (const std::optional<std::int64_t> code = info.get<std::int64_t>(key)) return *code;
  return std::nullopt;
}

// One keystroke is a press and then a release of the same keycode; the first event keeps the
// action a new KeyEvent starts with.
void pressEnter(Surface& surface) {
  Input::KeyEvent enter{.keycode = Input::keyCode(Input::Key::enter).value_or(0)};
  surface.sendKeyEvent(enter);
  enter.action = Input::Action::release;
  surface.sendKeyEvent(enter);
}

// A null main queue is left null here: enqueue and handleCommandFinished turn to
// MainQueue::shared() at the moment they need it.
TerminalCommandQueue::Services filledIn(TerminalCommandQueue::Services services) {
  if (services.center == nullptr) services.center = &NotificationCenter::shared();
  if (services.marks == nullptr) services.marks = &CommandProvenanceTracker::shared();
  if (!services.runtime) {
    services.runtime = [](const TerminalCommandQueue::Pane& pane) { return TabRuntimeRegistry::shared().runtime(pane); };
  }
  if (!services.foregroundGroup) {
    services.foregroundGroup = [](nimbrel_surface_t surface) {
      return static_cast<std::int64_t>(nimbrel_surface_foreground_pid(surface));
    };
  }
  return services;
}

}  // namespace

TerminalCommandQueue::TerminalCommandQueue(Services services) : services_(filledIn(std::move(services))) {}

TerminalCommandQueue::~TerminalCommandQueue() {
  // Dropped first, so a drain task still waiting in the main queue finds its weak pointer expired
  // and does not reach into the destroyed object.
  lifeline_.reset();
  for (const auto& [pane, token] : observers_) services_.center->removeObserver(token);
}

TerminalCommandQueue& TerminalCommandQueue::shared() {
  // Made on first use and never deleted, so the destructor, which calls into the notification
  // center, does not run while the program's statics are being destroyed.
  static auto* const queue = new TerminalCommandQueue;
  return *queue;
}

std::string TerminalCommandQueue::composeText(const Entry& entry) { return composeQueueText(entry); }

std::optional<TerminalCommandQueue::Entry> TerminalCommandQueue::enqueue(std::string text, bool pressEnter,
                                                                         bool stopOnError,
                                                                         std::vector<Attachment> attachments,
                                                                         AttachmentMode attachmentMode,
                                                                         CommandProvenance provenance,
                                                                         const Pane& pane) {
  if (pane == nullptr) return std::nullopt;
  NormalisedQueueText normalised = normalisedQueueText(text, pressEnter);
  // With Enter, "  \n" and no files is refused; without Enter the same text is kept, as whitespace
  // may be meant literally there.
  if (normalised.isBlank && attachments.empty()) return std::nullopt;
  MainQueue& clock = services_.queue != nullptr ? *services_.queue : MainQueue::shared();
  Entry entry{.id = UUID(),
              // An entry with files may have blank text.
              .text = std::move(normalised.text),
              .pressEnter = pressEnter,
              .stopOnError = stopOnError,
              .attachments = std::move(attachments),
              .attachmentMode = attachmentMode,
              .provenance = provenance,
              .queuedAt = Date::fromTimePoint(clock.wallNow())};
  // Reached only after the refusals, so a refused entry leaves no list or observer behind. The
  // caller gets a copy, whose id is what remove, move, moveEntry and update look for.
  attach(pane).push_back(entry);
  postChanged(pane);
  return entry;
}

// Calling this for a known pane keeps its entries and its observer. The reference stays good while
// other panes are added, since map elements do not move, and ends when pruneDetached erases the
// pane.
std::vector<TerminalCommandQueue::Entry>& TerminalCommandQueue::attach(const Pane& pane) {
  std::vector<Entry>& list = queues_[pane];
  surfaceRefs_[pane] = WeakSurfaceRef{pane};
  observeCommandFinished(pane);
  return list;
}

void TerminalCommandQueue::observeCommandFinished(const Pane& pane) {
  // A second observer would post a second drain task, and one finished command would then type two
  // entries.
  if (observers_.contains(pane)) return;
  // The observer lives until the pane is pruned, and pruning waits for the pane to go, so a shared
  // pointer captured here would keep both for good.
  const Key weakPane = pane;
  observers_[pane] = services_.center->addObserver(
      Notifications::commandFinished, pane.get(),
      [queue = std::weak_ptr(lifeline_), weakPane](const Notification& notice) {
        if (const std::shared_ptr<TerminalCommandQueue*> alive = queue.lock()) {
          (*alive)->handleCommandFinished(notice, weakPane);
        }
      });
}

void TerminalCommandQueue::handleCommandFinished(const Notification& notice, const Key& pane) {
  // The sender filter is an address: a pane made where a gone one lay
  // must not drain the gone pane's queue.
  if (pane.expired()) return;
  // Read now, because the task below runs after the notice has been delivered and carries only the
  // code.
  const std::optional<std::int64_t> exitCode = exitCodeOf(notice.userInfo);
  MainQueue& queue = services_.queue != nullptr ? *services_.queue : MainQueue::shared();
  // Each notice posts its own task and each task sends at most one entry, so two commands
  // finishing before the next turn can type two entries.
  queue.post([queue = std::weak_ptr(lifeline_), pane, exitCode] {
    const std::shared_ptr<TerminalCommandQueue*> alive = queue.lock();
    const Pane surface = pane.lock();
    if (alive && surface) (*alive)->sendNext(surface, exitCode);
  });
}

// Keys compare by ownership, so they keep their order after a pane has gone. A null pane finds
// nothing, because attach is never given one.
std::vector<TerminalCommandQueue::Entry>* TerminalCommandQueue::queueOf(const Pane& pane) {
  const auto found = queues_.find(pane);
  return found != queues_.end() ? &found->second : nullptr;
}

std::vector<TerminalCommandQueue::Entry> TerminalCommandQueue::entries(const Pane& pane) const {
  const auto found = queues_.find(pane);
  return found != queues_.end() ? found->second : std::vector<Entry>{};
}

std::optional<TerminalCommandQueue::Entry> TerminalCommandQueue::sendNext(const Pane& pane,
                                                                          std::optional<std::int64_t> exitCode) {
  std::vector<Entry>* const list = pane != nullptr ? queueOf(pane) : nullptr;
  if (list == nullptr || list->empty()) return std::nullopt;
  // Only the head's flag counts; a later entry that stops on error is not asked until it is the
  // head itself.
  if (list->front().stopOnError && exitCode && *exitCode != 0) {
    // Counted before the list is cleared: with three entries waiting and exit code 2, the notice
    // says exit code 2 and dropped count 3.
    const std::int64_t dropped = static_cast<std::int64_t>(list->size());
    list->clear();
    UserInfo info;
    info.set(std::string(UserInfoKeys::exitCode), static_cast<int>(*exitCode));
    info.set(std::string(droppedCountKey), static_cast<int>(dropped));
    services_.center->post(abortedNotice, pane.get(), info);
    postChanged(pane);
    return std::nullopt;
  }
  // This reference of its own keeps the surface alive through the typing, even if the pane lets go
  // of it meanwhile.
  const std::shared_ptr<Surface> surface = pane->surfaceModel;
  // Nothing is removed here, so the dropped count is 0 and no change is posted; the entries wait
  // for a later call.
  if (surface == nullptr) {
    UserInfo info;
    info.set(std::string(UserInfoKeys::exitCode), no_exit_code);
    info.set(std::string(droppedCountKey), 0);
    info.set(std::string(reasonKey), std::string(surfaceDetachedReason));
    services_.center->post(abortedNotice, pane.get(), info);
    return std::nullopt;
  }
  // Taken off the list before typing, so a call back into the queue meanwhile cannot send the same
  // entry again.
  Entry head = std::move(list->front());
  list->erase(list->begin());
  // Marked before anything is typed, so the command's record finds it.
  if (head.pressEnter) services_.marks->markPending(pane->id, head.text, head.provenance);
  const std::string typed = composeText(head);
  // Empty text is not sent, but Enter still follows when the entry asks for it.
  if (!typed.empty()) surface->sendText(typed);
  if (head.pressEnter) pressEnter(*surface);
  postChanged(pane);
  return head;
}

bool TerminalCommandQueue::paneIsIdle(const Pane& pane) const {
  if (pane == nullptr || pane->surfaceModel == nullptr) return false;
  const nimbrel_surface_t surface = pane->surfaceModel->surface();
  const std::shared_ptr<TabRuntime> runtime = services_.runtime(pane);
  const std::int64_t foreground = services_.foregroundGroup(surface);
  // Without a runtime the shell's pid is unknown, so any foreground group counts as busy.
  if (runtime == nullptr) return foreground <= 0;
  // A sampled job settles it, even if the core names the shell's own group.
  if (runtime->foregroundPid.get()) return false;
  // With shell pid 1234, groups 1234 and 0 are idle and 999 is busy.
  return foreground <= 0 || foreground == runtime->shellPid;
}

// The emptied list stays in the map with its observer, ready for the next entry.
void TerminalCommandQueue::clear(const Pane& pane) {
  std::vector<Entry>* const list = queueOf(pane);
  if (list == nullptr || list->empty()) return;
  list->clear();
  postChanged(pane);
}

bool TerminalCommandQueue::remove(const UUID& id, const Pane& pane) {
  std::vector<Entry>* const list = queueOf(pane);
  if (list == nullptr) return false;
  const auto found = std::ranges::find(*list, id, &Entry::id);
  if (found == list->end()) return false;
  list->erase(found);
  postChanged(pane);
  return true;
}

bool TerminalCommandQueue::move(const UUID& id, std::int64_t index, const Pane& pane) {
  std::vector<Entry>* const list = queueOf(pane);
  if (list == nullptr) return false;
  const auto found = std::ranges::find(*list, id, &Entry::id);
  if (found == list->end()) return false;
  const std::int64_t from = found - list->begin();
  Entry entry = std::move(*found);
  list->erase(found);
  // The index counts in the list without the entry: moving a of [a, b, c] to 99 leaves [b, c],
  // clamps to 2 and gives [b, c, a].
  const std::int64_t to = std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(list->size()));
  list->insert(list->begin() + to, std::move(entry));
  if (to == from) return false;
  postChanged(pane);
  return true;
}

bool TerminalCommandQueue::moveEntry(const UUID& id, const Pane& source, const Pane& target) {
  if (source == nullptr || target == nullptr || source == target) return false;
  std::vector<Entry>* const list = queueOf(source);
  if (list == nullptr) return false;
  const auto found = std::ranges::find(*list, id, &Entry::id);
  if (found == list->end()) return false;
  Entry entry = std::move(*found);
  list->erase(found);
  // attach gives a target without an observer its own, so that its finished commands drain the
  // entry.
  attach(target).push_back(std::move(entry));
  // Both notices wait until both lists are final, so no listener sees the entry in neither.
  postChanged(source);
  postChanged(target);
  return true;
}

bool TerminalCommandQueue::update(const UUID& id, std::string text, bool pressEnter, bool stopOnError,
                                  const Pane& pane) {
  std::vector<Entry>* const list = queueOf(pane);
  if (list == nullptr) return false;
  const auto found = std::ranges::find(*list, id, &Entry::id);
  if (found == list->end()) return false;
  NormalisedQueueText normalised = normalisedQueueText(text, pressEnter);
  // Files keep an entry whose text was edited to nothing. Its id, provenance, queue time and files
  // are not touched by an edit.
  if (normalised.isBlank && found->attachments.empty()) {
    list->erase(found);
  } else {
    found->text = std::move(normalised.text);
    found->pressEnter = pressEnter;
    found->stopOnError = stopOnError;
  }
  postChanged(pane);
  return true;
}

std::size_t TerminalCommandQueue::totalCount() const {
  std::size_t count = 0;
  for (const auto& [pane, ref] : surfaceRefs_) {
    // A pane that has gone stays in the maps until pruned, so it has to be skipped here.
    if (ref.surface.expired()) continue;
    if (const auto list = queues_.find(pane); list != queues_.end()) count += list->second.size();
  }
  return count;
}

void TerminalCommandQueue::pruneDetached() {
  bool droppedEntries = false;
  for (auto ref = surfaceRefs_.begin(); ref != surfaceRefs_.end();) {
    if (!ref->second.surface.expired()) {
      ++ref;
      continue;
    }
    if (const auto list = queues_.find(ref->first); list != queues_.end()) {
      droppedEntries = droppedEntries || !list->second.empty();
      queues_.erase(list);
    }
    if (const auto observer = observers_.find(ref->first); observer != observers_.end()) {
      services_.center->removeObserver(observer->second);
      observers_.erase(observer);
    }
    // Erased last, because the two lookups above use the key stored in this element.
    ref = surfaceRefs_.erase(ref);
  }
  // One notice for the whole pass, however many panes went; panes whose lists were already empty
  // cause none.
  if (droppedEntries) services_.center->post(changedNotice);
}

void TerminalCommandQueue::postChanged(const Pane& pane) { services_.center->post(changedNotice, pane.get()); }

}  // namespace vorlix
