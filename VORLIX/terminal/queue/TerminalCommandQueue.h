#pragma once

// Every pane's commands waiting to be typed one after another: the next is
// typed when the pane's shell reports the previous command finished, on a
// later turn of the main queue, through the pane's surface. An entry may
// drop the whole queue instead when the command before it failed. Panes are
// known by their object's identity, held weakly: the queue never keeps a
// pane alive, and a pane made after a gone one is another pane. Nothing is
// stored on disk. Main thread.

#include <nimbrel/nimbrel.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/NotificationCenter.h"
#include "terminal/queue/QueueEntry.h"

namespace vorlix {

class CommandProvenanceTracker;
class MainQueue;
class SurfaceViewModel;
class TabRuntime;

class TerminalCommandQueue {
 public:
  using Entry = QueueEntry;
  using Attachment = QueueAttachment;
  using AttachmentMode = QueueAttachmentMode;
  using Pane = std::shared_ptr<SurfaceViewModel>;

  // Sender the pane (none after a prune that dropped entries), no user info.
  static constexpr std::string_view changedNotice = "vorlix.terminalQueue.changed";
  // Sender the pane; "exit_code", "dropped_count" and, when the pane lost
  // its core surface, "reason".
  static constexpr std::string_view abortedNotice = "vorlix.terminalQueue.aborted";
  static constexpr std::string_view droppedCountKey = "dropped_count";
  static constexpr std::string_view reasonKey = "reason";
  static constexpr std::string_view surfaceDetachedReason = "surface_detached";

  // A weak reference to a pane, to find panes that have gone.
  struct WeakSurfaceRef {
    std::weak_ptr<SurfaceViewModel> surface;
  };

  struct Services {
    NotificationCenter* center = nullptr;
    MainQueue* queue = nullptr;
    CommandProvenanceTracker* marks = nullptr;
    // The pane's sampled runtime, or none; the shared registry's by default.
    std::function<std::shared_ptr<TabRuntime>(const Pane&)> runtime = {};
    // The core's foreground process group of a surface; 0 or less is none.
    std::function<std::int64_t(nimbrel_surface_t)> foregroundGroup = {};
  };

  // Unset services are the shared ones.
  explicit TerminalCommandQueue(Services services);
  TerminalCommandQueue() : TerminalCommandQueue(Services{}) {}
  ~TerminalCommandQueue();
  TerminalCommandQueue(const TerminalCommandQueue&) = delete;
  TerminalCommandQueue& operator=(const TerminalCommandQueue&) = delete;

  static TerminalCommandQueue& shared();

  // Appends an entry; none when its normalised text would be empty and it
  // has no files. Types nothing.
  std::optional<Entry> enqueue(std::string text, bool pressEnter, bool stopOnError, std::vector<Attachment> attachments,
                               AttachmentMode attachmentMode, CommandProvenance provenance, const Pane& pane);
  // Head first; empty when none.
  std::vector<Entry> entries(const Pane& pane) const;
  // Types the head, unless it stops on the error `exitCode` names (any
  // value but 0) or the pane lost its core surface. No exit code never
  // aborts: callers starting a queue at once pass none.
  std::optional<Entry> sendNext(const Pane& pane, std::optional<std::int64_t> exitCode);
  // Whether a command may be typed into the pane now: it has a core
  // surface and only its shell holds the terminal.
  bool paneIsIdle(const Pane& pane) const;
  void clear(const Pane& pane);
  bool remove(const UUID& id, const Pane& pane);
  // To `index` clamped to the list less the entry; true when it moved.
  bool move(const UUID& id, std::int64_t index, const Pane& pane);
  // Appended, unchanged, to the target's queue; never to its own pane.
  bool moveEntry(const UUID& id, const Pane& source, const Pane& target);
  // Edited as made anew, or removed when that leaves it empty; true when
  // the entry was found.
  bool update(const UUID& id, std::string text, bool pressEnter, bool stopOnError, const Pane& pane);
  // Of the panes still alive.
  std::size_t totalCount() const;
  // Forgets the panes that have gone.
  void pruneDetached();
  void postChanged(const Pane& pane);

  // What is typed for `entry`.
  static std::string composeText(const Entry& entry);

  // The panes known, for tests: each has a list, an observer and a ref.
  std::size_t knownPanes() const { return queues_.size(); }
  std::size_t observerCount() const { return observers_.size(); }

 private:
  using Key = std::weak_ptr<SurfaceViewModel>;
  template <class Value>
  using PaneMap = std::map<Key, Value, std::owner_less<>>;

  // The pane's list, ref and observer, made as needed.
  std::vector<Entry>& attach(const Pane& pane);
  void observeCommandFinished(const Pane& pane);
  void handleCommandFinished(const Notification& notice, const Key& pane);
  std::vector<Entry>* queueOf(const Pane& pane);

  Services services_;
  PaneMap<std::vector<Entry>> queues_;
  PaneMap<ObserverToken> observers_;
  PaneMap<WeakSurfaceRef> surfaceRefs_;
  // Held weakly by observers and drain tasks: gone, they do nothing.
  std::shared_ptr<TerminalCommandQueue*> lifeline_ = std::make_shared<TerminalCommandQueue*>(this);
};

}  // namespace vorlix
