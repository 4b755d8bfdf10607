/*
 * Carries out the Queue panel's actions on top of its model. Edits, moves and run-next look up the
 * current entry or focused pane first and do nothing when it is gone. Row drags live in two marks,
 * the dragged id and the drop position, which the drop delegates set and the row queries read.
 * Work that finishes later, such as the drag timeout, a drop's commit and file answers, reaches
 * the panel through a weak handle.
 */
#include "terminal/queue/QueuePanelState.h"

#include <algorithm>
#include <utility>

#include "bridge/SurfaceViewModel.h"
#include "terminal/queue/QueuePanelTexts.h"

namespace vorlix {
namespace {

using UnifiedEntry = QueueSidebarViewModel::UnifiedEntry;

// The pointer leads into the model's list and holds only until that list changes.
const UnifiedEntry* findListedEntry(const std::vector<UnifiedEntry>& entries, const UUID& id) {
  const auto found = std::ranges::find(entries, id, [](const UnifiedEntry& unified) { return unified.entry.id; });
  return found != entries.end() ? &*found : nullptr;
}

bool isBlankDraft(std::string_view text) {
  return text.find_first_not_of(" \t\n\r\v\f") == std::string_view::npos;
}

}  // namespace

// `alive_` is a shared box holding this object's address. Callbacks keep a weak pointer to it and
// check both the box and the address before touching the panel.
QueuePanelState::QueuePanelState(QueueSidebarViewModel& model, MainQueue& queue)
    : model_(model), queue_(queue), alive_(std::make_shared<QueuePanelState*>(this)) {}

QueuePanelState::~QueuePanelState() { *alive_ = nullptr; }

bool QueuePanelState::canQueue() const {
  if (!hasFocusedPane()) return false;
  if (!model_.draftAttachments().get().empty()) return true;
  return !isBlankDraft(model_.draftCommand.get());
}

std::string QueuePanelState::targetText() const {
  return queueTargetText(hasFocusedPane(), model_.targetLabel().get());
}

std::optional<QueueSidebarViewModel::AbortNotice> QueuePanelState::shownAbortNotice() const {
  const std::optional<QueueSidebarViewModel::AbortNotice>& notice = model_.abortNotice.get();
  const QueueSidebarViewModel::Pane focused = model_.focusedPane();
  if (!notice || focused == nullptr || focused->id != notice->surfaceId) return std::nullopt;
  return notice;
}

// The flags come from the row, but the surface comes from the entry as now listed, which also
// tells whether it still waits.
void QueuePanelState::applyEdit(const TerminalCommandQueue::Entry& rowEntry, std::string text) {
  const UnifiedEntry* const listed = findListedEntry(model_.entries().get(), rowEntry.id);
  if (listed == nullptr) return;
  model_.commands().update(rowEntry.id, std::move(text), rowEntry.pressEnter, rowEntry.stopOnError,
                           listed->pane.surface);
}

void QueuePanelState::runNextNow() {
  if (const QueueSidebarViewModel::Pane focused = model_.focusedPane()) {
    // No exit code is passed, so there is no failure for a stop-on-error entry to react to.
    model_.commands().sendNext(focused, std::nullopt);
  }
}

std::string QueuePanelState::beginDrag(const UnifiedEntry& unified) {
  const UUID id = unified.entry.id;
  draggingId = id;
  // The timer is never cancelled. It carries the id it was started for, so when it fires during a
  // later drag of another row, clearStaleDrag() leaves that drag alone.
  queue_.postAfter(staleDragDelay, [alive = std::weak_ptr(alive_), id] {
    const Alive held = alive.lock();
    if (held != nullptr && *held != nullptr) (*held)->clearStaleDrag(id);
  });
  return id.string();
}

void QueuePanelState::clearStaleDrag(const UUID& id) {
  if (draggingId != id) return;
  draggingId.reset();
  if (marksChanged) marksChanged();
}

// Positions count over the whole list, which can mix panes, while a move counts within one pane.
// `inPaneIndex` starts at 1: dropping on a pane's third row moves to place 2.
void QueuePanelState::commitMove(const UUID& id, std::int64_t target) {
  const std::vector<UnifiedEntry>& entries = model_.entries().get();
  const UnifiedEntry* const source = findListedEntry(entries, id);
  if (source == nullptr) return;
  const auto samePane = [source](const UnifiedEntry& unified) {
    return unified.pane.surface == source->pane.surface;
  };
  if (target >= 0 && static_cast<std::size_t>(target) < entries.size()) {
    const UnifiedEntry& onto = entries[static_cast<std::size_t>(target)];
    if (samePane(onto)) model_.moveEntry(id, onto.inPaneIndex - 1);
    return;
  }
  if (target < 0) return;
  // Past the last row the entry goes to the end of its own pane, whose rows are counted as the
  // target: 3 for a pane of three.
  model_.moveEntry(id, std::ranges::count_if(entries, samePane));
}

UUIDDropDelegate QueuePanelState::dropDelegate(std::int64_t target) {
  return {.targetIndex = target,
          .dropIndex = dropIndex,
          .dragging = draggingId,
          .commit =
              [alive = std::weak_ptr(alive_)](const UUID& id, std::int64_t at) {
                const Alive held = alive.lock();
                if (held != nullptr && *held != nullptr) (*held)->commitMove(id, at);
              },
          .queue = queue_};
}

bool QueuePanelState::isDragged(std::size_t position) const {
  const std::vector<UnifiedEntry>& entries = model_.entries().get();
  return position < entries.size() && draggingId == entries[position].entry.id;
}

double QueuePanelState::rowOpacity(std::size_t position) const {
  return isDragged(position) ? draggedRowOpacity : 1.0;
}

bool QueuePanelState::rowMarkShown(std::size_t position) const {
  // An empty `dropIndex` equals no position, so without a hovering drag no row is marked.
  return dropIndex == static_cast<std::int64_t>(position) && !isDragged(position);
}

bool QueuePanelState::endMarkShown() const {
  return dropIndex == static_cast<std::int64_t>(model_.entries().get().size());
}

bool QueuePanelState::handleFileDrop(const std::vector<DropItemProvider>& items) {
  std::vector<const DropItemProvider*> files;
  for (const DropItemProvider& item : items) {
    if (item.conforms(fileURLType)) files.push_back(&item);
  }
  if (files.empty()) return false;
  struct Loads {
    std::vector<std::optional<std::string>> urls;
    std::size_t pending = 0;
  };
  // One slot per file keeps the drop order whatever order the answers come in. The loaders share
  // this record, which lives until the last of them lets go.
  auto loads = std::make_shared<Loads>(Loads{.urls = std::vector<std::optional<std::string>>(files.size()),
                                             .pending = files.size()});
  // Runs on the main queue for each answer, so the count needs no lock. With three files it goes
  // 3, 2, 1, 0, and only the last answer attaches. Each item must answer once, a failure included.
  // `this` is used only after the handle shows the panel still exists.
  const auto finished = [this, loads, alive = std::weak_ptr(alive_)](std::size_t slot, std::optional<std::string> url) {
    loads->urls[slot] = std::move(url);
    if (--loads->pending != 0) return;
    const Alive held = alive.lock();
    if (held == nullptr || *held == nullptr) return;
    std::vector<std::string> attached;
    for (std::optional<std::string>& loaded : loads->urls) {
      if (loaded && !loaded->empty()) attached.push_back(std::move(*loaded));
    }
    if (!attached.empty()) model_.addAttachments(attached);
  };
  for (std::size_t slot = 0; slot < files.size(); ++slot) {
    // An item without a loader is answered as failed; otherwise the count would never reach zero
    // and the other files would be lost.
    if (!files[slot]->loadText) {
      queue_.post([finished, slot] { finished(slot, std::nullopt); });
      continue;
    }
    // The answer may come on any thread, so it only posts. The queue is captured by itself because
    // the panel may be gone by then, but the queue must still exist.
    files[slot]->loadText([queue = &queue_, finished, slot](std::optional<std::string> url) {
      queue->post([finished, slot, url = std::move(url)]() mutable { finished(slot, std::move(url)); });
    });
  }
  return true;
}

}  // namespace vorlix
