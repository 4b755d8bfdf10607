#pragma once

// The model of a terminal window's Queue panel: a draft command with its
// files, five remembered settings, and what it reads of the shared command
// queue for the panes it covers (its window's, its project's or every
// terminal window's): those panes, their queued commands in one list and
// the pane new commands go to. It queues, edits and clears through the
// queue and never types into a pane itself. Refreshes that notices bring
// run on a later turn of the main queue. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Defaults.h"
#include "base/Environment.h"
#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "base/Published.h"
#include "base/UUID.h"
#include "bridge/RawValues.h"
#include "terminal/queue/TerminalCommandQueue.h"
#include "terminal/sidebar/SidebarVMBase.h"

namespace vorlix {

class Pasteboard;
class RightSidebarPanelRegistry;

class QueueSidebarViewModel : public SidebarVMBase {
 public:
  using Pane = TerminalCommandQueue::Pane;

  static constexpr std::string_view pressEnterKey = "vorlix.queueSidebar.pressEnter";
  static constexpr std::string_view stopOnErrorKey = "vorlix.queueSidebar.stopOnError";
  static constexpr std::string_view autoRunKey = "vorlix.queueSidebar.autoRun";
  static constexpr std::string_view attachmentModeKey = "vorlix.queueSidebar.attachmentMode";
  static constexpr std::string_view scopeKey = "vorlix.queueSidebar.scope";

  // The panes the panel covers: its window's, those of every terminal
  // window of its project, or every terminal window's.
  enum class Scope { tab, project, global };

  struct PaneOption {
    Pane surface;
    // From 1, in the scope's order.
    int index = 0;
    // "2: api".
    std::string label;

    friend bool operator==(const PaneOption&, const PaneOption&) = default;
  };

  struct UnifiedEntry {
    TerminalCommandQueue::Entry entry;
    // From 1, in its pane's queue.
    int inPaneIndex = 0;
    // The one its pane types next.
    bool isPaneHead = false;
    PaneOption pane;

    friend bool operator==(const UnifiedEntry&, const UnifiedEntry&) = default;
  };

  // The focused pane's queue was dropped after a failed command.
  struct AbortNotice {
    // -1 and 0 when the queue did not say.
    std::int64_t exitCode = -1;
    std::int64_t droppedCount = 0;
    UUID surfaceId;

    friend bool operator==(const AbortNotice&, const AbortNotice&) = default;
  };

  // The general pasteboard's image as PNG bytes; none when it holds none.
  using ImageReader = std::function<std::optional<std::string>()>;

  // Unset services are the shared ones.
  struct Services {
    Defaults* defaults = nullptr;
    NotificationCenter* center = nullptr;
    MainQueue* queue = nullptr;
    TerminalCommandQueue* commands = nullptr;
    // None: the installed pasteboards' general one.
    Pasteboard* pasteboard = nullptr;
    // None: the installed reader.
    ImageReader pasteboardImage = {};
    // Where pasted files go without a project.
    const Environment* environment = nullptr;
  };

  QueueSidebarViewModel(Key key, Services services);
  explicit QueueSidebarViewModel(Key key) : QueueSidebarViewModel(key, Services{}) {}
  ~QueueSidebarViewModel() override;

  // The interface's reader of the clipboard's image, for every model made
  // after; none: pasted images come only as raw types.
  static void installPasteboardImageReader(ImageReader reader);
  // The right sidebar's Queue tab makes its model with the shared services.
  static void registerPanel(RightSidebarPanelRegistry& registry);

  // Assigned anew: rebinds the window observers and refreshes.
  void setHostWindow(PlatformWindow* window) override;

  // Written by the view.
  Published<std::string> draftCommand;
  // Written by the view with none to dismiss it.
  Published<std::optional<AbortNotice>> abortNotice;

  const Published<bool>& pressEnter() const { return press_enter_; }
  const Published<bool>& stopOnError() const { return stop_on_error_; }
  const Published<bool>& autoRun() const { return auto_run_; }
  const Published<TerminalCommandQueue::AttachmentMode>& attachmentMode() const { return attachment_mode_; }
  const Published<Scope>& scope() const { return scope_; }
  // Each stored and remembered at once.
  void setPressEnter(bool on);
  void setStopOnError(bool on);
  // Turned on, it types the focused pane's next entry when that pane waits.
  void setAutoRun(bool on);
  void setAttachmentMode(TerminalCommandQueue::AttachmentMode mode);
  // Another scope refreshes at once.
  void setScope(Scope scope);

  const Published<std::vector<TerminalCommandQueue::Attachment>>& draftAttachments() const {
    return draft_attachments_;
  }
  const Published<std::vector<UnifiedEntry>>& entries() const { return entries_; }
  const Published<std::vector<PaneOption>>& availablePanes() const { return available_panes_; }
  // The focused pane's label; empty without one.
  const Published<std::string>& targetLabel() const { return target_label_; }
  // As of the last refresh: the banner follows it.
  const Published<std::optional<UUID>>& focusedPaneId() const { return focused_pane_id_; }

  // Queues the draft for the window's focused pane, whatever the scope;
  // beeps and keeps it when there is none.
  void enqueueDraft();
  // Files from disk, images by their extension.
  void addAttachments(const std::vector<std::string>& urls);
  // The clipboard's image, else its first image type that stores; false,
  // changing nothing, when none does.
  bool pasteImageAttachment();
  // A pasted file goes with it; one from disk stays.
  void removeDraftAttachment(const UUID& id);
  void removeEntry(const UUID& id);
  // `index` counts from 0 in the entry's pane queue; the queue clamps it.
  void moveEntry(const UUID& id, std::int64_t index);
  // Only to another pane of the scope; it waits there.
  void reassignEntry(const UUID& id, const Pane& target);
  // The scope's panes; others keep theirs.
  void clearAll();
  void refresh();

  // The host window's focused pane, else its first; none without a
  // terminal window.
  Pane focusedPane() const;
  // The queue the model reads and edits.
  TerminalCommandQueue& commands() const { return commands_; }

  std::vector<Pane> surfacesInScope() const;
  std::vector<PaneOption> buildPaneOptions() const;
  // The last folder of the pane's working directory, else its title, else
  // "pane".
  static std::string paneLabel(const SurfaceViewModel& pane);
  // Whether activating `window` may change what the panel shows.
  bool isRelevantWindow(const PlatformWindow& window, const PlatformWindow* host) const;
  void rebindFocusObservers();

 private:
  using Alive = std::shared_ptr<QueueSidebarViewModel*>;

  const UnifiedEntry* findEntry(const UUID& id) const;
  void postToSelf(std::function<void(QueueSidebarViewModel&)> work);
  void queueChanged(const void* sender);
  void queueAborted(const void* sender, const UserInfo& info);
  void removeFocusObservers();
  void announceChanges();

  Services services_;
  Defaults& defaults_;
  NotificationCenter& center_;
  MainQueue& queue_;
  TerminalCommandQueue& commands_;
  ImageReader pasteboard_image_;
  Published<bool> press_enter_;
  Published<bool> stop_on_error_;
  Published<bool> auto_run_;
  Published<TerminalCommandQueue::AttachmentMode> attachment_mode_;
  Published<std::vector<TerminalCommandQueue::Attachment>> draft_attachments_;
  Published<Scope> scope_;
  Published<std::vector<UnifiedEntry>> entries_;
  Published<std::vector<PaneOption>> available_panes_;
  Published<std::string> target_label_;
  Published<std::optional<UUID>> focused_pane_id_;
  std::optional<ObserverToken> changed_observer_;
  std::optional<ObserverToken> abort_observer_;
  std::vector<ObserverToken> focus_observers_;
  std::vector<Connection> mirrors_;
  // Held weakly by posted work: gone, it does nothing.
  Alive alive_;
};

template <>
struct RawValues<QueueSidebarViewModel::Scope> {
  static constexpr std::array<std::string_view, 3> texts{"tab", "project", "global"};
};

}  // namespace vorlix
