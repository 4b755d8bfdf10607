/*
 * Keeps a Queue panel's published lists and settings in step with the shared command queue. Edits
 * go to `commands_`; its notices come back through observers, are posted to the main queue and end
 * in `refresh`, which rebuilds the panes, the target and the merged entries from scratch. Focus,
 * tree and window notices reach the same `refresh` after a check against the current scope, and
 * their observers are rebound whenever the host window changes. Edits by id look the entry up in
 * the list of the last refresh, which also tells them its pane.
 */
#include "terminal/queue/QueueSidebarViewModel.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/TrimmedText.h"
#include "base/UserInfo.h"
#include "bridge/ActionNames.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/Pasteboard.h"
#include "platform/PasteboardHelpers.h"
#include "platform/SystemSound.h"
#include "platform/UriList.h"
#include "terminal/queue/QueueAttachmentStore.h"
#include "terminal/sidebar/RightSidebarPanelRegistry.h"
#include "terminal/windows/BaseTerminalController.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using Mode = TerminalCommandQueue::AttachmentMode;
using Scope = QueueSidebarViewModel::Scope;

// The pasteboard's image types, tried in this order, and the extension each
// is stored with.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> image_types = {{
    {"image/png", "png"},
    {"image/jpeg", "jpg"},
    {"image/heic", "heic"},
    {"image/gif", "gif"},
    {"image/tiff", "tiff"},
}};
// Compared with an extension already lowercased and stripped of its dot, so entries here must be
// written that way.
constexpr std::array<std::string_view, 8> image_extensions = {"png", "jpg", "jpeg", "gif", "webp", "bmp", "tiff", "heic"};

// A function-local static is built on first use, so a reader can be installed at any point of
// startup. Each model copies it when constructed.
QueueSidebarViewModel::ImageReader& installedImageReader() {
  static QueueSidebarViewModel::ImageReader reader;
  return reader;
}

// A stored value of another kind reads as missing; numbers as NSNumber's do.
bool storedBool(const Defaults& defaults, std::string_view key, bool fallback) {
  const std::optional<DefaultsValue> value = defaults.object(key);
  if (!value) return fallback;
  if (const bool* flag = value->get<bool>()) return *flag;
  // Integers 0 and 1 stand for false and true; a stored 2 gives the fallback, not true.
  if (const std::int64_t* number = value->get<std::int64_t>(); number != nullptr && (*number == 0 || *number == 1)) {
    return *number == 1;
  }
  return fallback;
}

// Missing text and text that names no case both give the fallback: a stored scope of "window"
// reads as `tab`.
template <class Enumeration>
Enumeration storedCase(const Defaults& defaults, std::string_view key, Enumeration fallback) {
  const std::optional<std::string> raw = defaults.stringValue(key);
  return raw ? fromRawValue<Enumeration>(*raw).value_or(fallback) : fallback;
}

// Copies the pane handles out, so callers don't hold iterators into a tree that may change.
std::vector<QueueSidebarViewModel::Pane> panesOf(const BaseTerminalController& controller) {
  const SurfaceTree& tree = controller.surfaceTree.get();
  return {tree.begin(), tree.end()};
}

// Without a tab group a window matches only itself; with one, any window the group can index
// matches.
bool inTabGroupOf(const PlatformWindow& host, const PlatformWindow& window) {
  if (const TabGroup* const group = host.tabGroup()) return group->index(window.id()).has_value();
  return host.id() == window.id();
}

// Trailing slashes aside; empty for the root.
std::string lastPathComponent(std::string_view path) {
  while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
  // "/srv/api//" has become "/srv/api" here and gives "api". "/" keeps its single slash and gives
  // an empty string, which `paneLabel` handles.
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Text that is not a file URL is taken as a plain path.
std::string fileNameOf(const std::string& url) {
  return std::filesystem::path(fileURLPath(url).value_or(url)).filename().string();
}

}  // namespace

// Members are initialised in the order the class declares them, and this list relies on it:
// `services_` first, then `defaults_`, then the settings read from it. Nothing is listed yet when
// the constructor ends; that waits for a `refresh`.
QueueSidebarViewModel::QueueSidebarViewModel(Key key, Services services)
    : SidebarVMBase(key),
      services_(std::move(services)),
      defaults_(services_.defaults != nullptr ? *services_.defaults : Defaults::standard()),
      center_(services_.center != nullptr ? *services_.center : NotificationCenter::shared()),
      queue_(services_.queue != nullptr ? *services_.queue : MainQueue::shared()),
      commands_(services_.commands != nullptr ? *services_.commands : TerminalCommandQueue::shared()),
      pasteboard_image_(services_.pasteboardImage ? services_.pasteboardImage : installedImageReader()),
      press_enter_(storedBool(defaults_, pressEnterKey, true)),
      stop_on_error_(storedBool(defaults_, stopOnErrorKey, false)),
      auto_run_(storedBool(defaults_, autoRunKey, false)),
      attachment_mode_(storedCase(defaults_, attachmentModeKey, Mode::inlineRefs)),
      scope_(storedCase(defaults_, scopeKey, Scope::tab)),
      alive_(std::make_shared<QueueSidebarViewModel*>(this)) {
  // The notice's fields are copied into the posted work, which runs after the handler has
  // returned. The sender travels as a bare address that is later compared with panes but not
  // dereferenced.
  changed_observer_ = center_.addObserver(TerminalCommandQueue::changedNotice, nullptr, [this](const Notification& note) {
    postToSelf([sender = note.sender](QueueSidebarViewModel& model) { model.queueChanged(sender); });
  });
  abort_observer_ = center_.addObserver(TerminalCommandQueue::abortedNotice, nullptr, [this](const Notification& note) {
    postToSelf([sender = note.sender, info = note.userInfo](QueueSidebarViewModel& model) {
      model.queueAborted(sender, info);
    });
  });
  announceChanges();
}

QueueSidebarViewModel::~QueueSidebarViewModel() {
  // Released first, so work already posted finds nothing to lock. The observers' handlers capture
  // `this`, so their tokens must be given back before the members go.
  alive_.reset();
  if (changed_observer_) center_.removeObserver(*changed_observer_);
  if (abort_observer_) center_.removeObserver(*abort_observer_);
  removeFocusObservers();
}

void QueueSidebarViewModel::installPasteboardImageReader(ImageReader reader) {
  installedImageReader() = std::move(reader);
}

void QueueSidebarViewModel::registerPanel(RightSidebarPanelRegistry& registry) {
  // The panel context is not used, so a model made here learns its window later, through
  // `setHostWindow`.
  registry.registerPanel(RightSidebarTab::queue, [](const RightSidebarPanelRegistry::PanelContext&) {
    return SidebarVMBase::make<QueueSidebarViewModel>();
  });
}

void QueueSidebarViewModel::announceChanges() {
  const auto announce = [this](auto&... published) {
    (mirrors_.push_back(published.changed.connect([this](const auto&) { objectChanged.emit(); })), ...);
  };
  // A published member added to the class must be listed here too, or its changes will not reach
  // listeners of `objectChanged`.
  announce(draftCommand, abortNotice, press_enter_, stop_on_error_, auto_run_, attachment_mode_, draft_attachments_,
           scope_, entries_, available_panes_, target_label_, focused_pane_id_);
}

// The lock keeps alive just the small holder of the pointer, not the model. The work must
// therefore run on the thread that destroys the model, or the model could go while the work is
// using it.
void QueueSidebarViewModel::postToSelf(std::function<void(QueueSidebarViewModel&)> work) {
  queue_.post([weak = std::weak_ptr(alive_), work = std::move(work)] {
    if (const Alive alive = weak.lock()) work(**alive);
  });
}

void QueueSidebarViewModel::setHostWindow(PlatformWindow* window) {
  // Read before the base class stores the new window; afterwards there would be nothing to
  // compare, and setting the same window again would rebind for nothing.
  const PlatformWindow* const before = hostWindow();
  SidebarVMBase::setHostWindow(window);
  if (before == window) return;
  rebindFocusObservers();
  refresh();
}

// Applies to drafts queued from now on: `enqueueDraft` hands the value over with each entry, and
// entries already waiting are not touched here.
void QueueSidebarViewModel::setPressEnter(bool on) {
  press_enter_.set(on);
  defaults_.set(std::string(pressEnterKey), on);
}

void QueueSidebarViewModel::setStopOnError(bool on) {
  stop_on_error_.set(on);
  defaults_.set(std::string(stopOnErrorKey), on);
}

void QueueSidebarViewModel::setAutoRun(bool on) {
  // Worked out before the new value is stored. Turning on what is already on must not send another
  // entry.
  const bool turnedOn = on && !auto_run_.get();
  auto_run_.set(on);
  defaults_.set(std::string(autoRunKey), on);
  if (!turnedOn) return;
  const Pane pane = focusedPane();
  // A busy pane or an empty queue sends nothing now; the setting is remembered all the same.
  if (pane != nullptr && !commands_.entries(pane).empty() && commands_.paneIsIdle(pane)) {
    commands_.sendNext(pane, std::nullopt);
  }
}

void QueueSidebarViewModel::setAttachmentMode(Mode mode) {
  attachment_mode_.set(mode);
  defaults_.set(std::string(attachmentModeKey), rawValue(mode));
}

void QueueSidebarViewModel::setScope(Scope scope) {
  // Compared before the store, since afterwards the two would always be equal and the lists would
  // keep showing the old scope.
  const bool changed = scope != scope_.get();
  scope_.set(scope);
  defaults_.set(std::string(scopeKey), rawValue(scope));
  if (changed) refresh();
}

// Asked afresh on each call, so it can differ from `focusedPaneId`, which holds the answer of the
// last refresh.
QueueSidebarViewModel::Pane QueueSidebarViewModel::focusedPane() const {
  const PlatformWindow* const host = hostWindow();
  return host != nullptr ? BaseTerminalController::focusedOrFirstSurface(*host) : nullptr;
}

std::vector<QueueSidebarViewModel::Pane> QueueSidebarViewModel::surfacesInScope() const {
  const PlatformWindow* const host = hostWindow();
  const BaseTerminalController* const hostController =
      host != nullptr ? BaseTerminalController::controllerOf(*host) : nullptr;
  if (scope_.get() == Scope::tab) return hostController != nullptr ? panesOf(*hostController) : std::vector<Pane>{};
  // Stays empty when the host has no terminal controller; project scope then matches only
  // controllers whose own project id is empty too.
  std::optional<UUID> projectId;
  if (const auto* const terminal = dynamic_cast<const TerminalController*>(hostController)) {
    projectId = terminal->projectScope().projectId.get();
  }
  std::vector<Pane> panes;
  for (const TerminalController* const controller : TerminalController::all()) {
    // Global scope passes this test for every controller, so even a model without a host window
    // lists panes there.
    if (scope_.get() == Scope::project && controller->projectScope().projectId.get() != projectId) continue;
    std::ranges::copy(panesOf(*controller), std::back_inserter(panes));
  }
  return panes;
}

std::string QueueSidebarViewModel::paneLabel(const SurfaceViewModel& pane) {
  if (const std::optional<std::string>& pwd = pane.pwd.get(); pwd && !pwd->empty()) {
    std::string last = lastPathComponent(*pwd);
    // A working directory of "/" has no last component, so the whole path becomes the label. An
    // unset or empty directory falls through to the title.
    return last.empty() ? *pwd : last;
  }
  if (const std::string& title = pane.titleState.title.get(); !title.empty()) return title;
  return "pane";
}

std::vector<QueueSidebarViewModel::PaneOption> QueueSidebarViewModel::buildPaneOptions() const {
  std::vector<PaneOption> options;
  int index = 0;
  // Numbering runs on across windows: two panes in the first and one in the second get 1, 2 and 3.
  for (Pane& pane : surfacesInScope()) {
    ++index;
    // Built before the handle is moved into the option, because `paneLabel` still needs the pane.
    std::string label = std::to_string(index) + ": " + paneLabel(*pane);
    options.push_back({.surface = std::move(pane), .index = index, .label = std::move(label)});
  }
  return options;
}

// The options are published first and read back below, so the entries come from the same panes in
// the same order. With no focused pane the label is empty and the id unset.
void QueueSidebarViewModel::refresh() {
  available_panes_.set(buildPaneOptions());
  const Pane focused = focusedPane();
  target_label_.set(focused != nullptr ? paneLabel(*focused) : std::string());
  focused_pane_id_.set(focused != nullptr ? std::optional(focused->id) : std::nullopt);
  std::vector<UnifiedEntry> unified;
  for (const PaneOption& option : available_panes_.get()) {
    // Restarts for each pane: queues of two and one entries give positions 1, 2, 1, with both 1s
    // marked as heads. Each entry carries a copy of its option, so later edits know which pane's
    // queue to address.
    int position = 0;
    for (TerminalCommandQueue::Entry& entry : commands_.entries(option.surface)) {
      ++position;
      unified.push_back({.entry = std::move(entry), .inPaneIndex = position, .isPaneHead = position == 1, .pane = option});
    }
  }
  entries_.set(std::move(unified));
}

void QueueSidebarViewModel::enqueueDraft() {
  // With Enter on, the draft is trimmed and one of blanks alone counts as empty; with Enter off,
  // it is queued exactly as typed, blanks included.
  const std::string text =
      press_enter_.get() ? trimmedNonEmpty(draftCommand.get()).value_or(std::string()) : draftCommand.get();
  // Attachments alone are enough to queue an entry without text.
  if (text.empty() && draft_attachments_.get().empty()) return;
  const Pane pane = focusedPane();
  if (pane == nullptr) {
    SystemSound::playBeep();
    return;
  }
  // Must come before the draft is cleared, as it reads the attachments from it, and before the
  // idle check, so that `sendNext` finds the new entry in the queue.
  commands_.enqueue(text, press_enter_.get(), stop_on_error_.get(), draft_attachments_.get(), attachment_mode_.get(),
                    CommandProvenance::queue, pane);
  draftCommand.set({});
  draft_attachments_.set({});
  abortNotice.set(std::nullopt);
  if (auto_run_.get() && commands_.paneIsIdle(pane)) commands_.sendNext(pane, std::nullopt);
  refresh();
}

void QueueSidebarViewModel::addAttachments(const std::vector<std::string>& urls) {
  // Works on a copy that is published once at the end, so listeners see one change however many
  // files are added.
  std::vector<TerminalCommandQueue::Attachment> attachments = draft_attachments_.get();
  for (const std::string& url : urls) {
    const std::filesystem::path path(fileURLPath(url).value_or(url));
    std::string extension = path.extension().string();
    // "Photo.JPG" goes from ".JPG" to "JPG" to "jpg" and counts as an image; "README" has no
    // extension and does not.
    if (!extension.empty()) extension.erase(0, 1);
    // The `unsigned char` parameter matters: `std::tolower` is undefined for negative values,
    // which bytes of a non-ASCII name can be where `char` is signed.
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    attachments.push_back({.id = UUID(),
                           .url = url,
                           .displayName = path.filename().string(),
                           .isImage = std::ranges::find(image_extensions, extension) != image_extensions.end()});
  }
  draft_attachments_.set(std::move(attachments));
}

bool QueueSidebarViewModel::pasteImageAttachment() {
  const PlatformWindow* const host = hostWindow();
  const std::optional<std::string> folder =
      host != nullptr ? BaseTerminalController::focusedSurfaceWithProject(*host) : std::nullopt;
  const Environment& environment =
      services_.environment != nullptr ? *services_.environment : Environment::process();
  // Returns false when the bytes could not be stored, leaving the draft untouched so that the
  // caller can try the next source.
  const auto attach = [&](const std::string& bytes, std::string_view extension) {
    std::optional<TerminalCommandQueue::Attachment> stored =
        QueueAttachmentStore::save(bytes, extension, folder, environment);
    if (!stored) return false;
    std::vector<TerminalCommandQueue::Attachment> attachments = draft_attachments_.get();
    attachments.push_back(std::move(*stored));
    draft_attachments_.set(std::move(attachments));
    return true;
  };
  // An image that the reader supplies but the store refuses does not end the paste; the raw types
  // below still get their turn.
  if (pasteboard_image_) {
    if (const std::optional<std::string> png = pasteboard_image_(); png && attach(*png, "png")) return true;
  }
  const Pasteboard* const pasteboard = services_.pasteboard != nullptr ? services_.pasteboard : forClipboard(0);
  if (pasteboard == nullptr) return false;
  // Stops at the first type that stores, so a clipboard offering one picture as both PNG and TIFF
  // adds a single attachment.
  for (const auto& [type, extension] : image_types) {
    if (const std::optional<std::string> bytes = pasteboard->data(type); bytes && attach(*bytes, extension)) return true;
  }
  return false;
}

void QueueSidebarViewModel::removeDraftAttachment(const UUID& id) {
  const std::vector<TerminalCommandQueue::Attachment>& attachments = draft_attachments_.get();
  const auto found = std::ranges::find(attachments, id, &TerminalCommandQueue::Attachment::id);
  if (found == attachments.end()) return;
  if (fileNameOf(found->url).starts_with("pasted-")) {
    // The `error_code` overload reports failure without throwing, so the attachment leaves the
    // draft even if its file is already gone or cannot be deleted.
    std::error_code ignored;
    std::filesystem::remove(fileURLPath(found->url).value_or(found->url), ignored);
  }
  // `found` and `attachments` refer to the published vector itself, so the change is made on a
  // copy and `found` is not used once that is set.
  std::vector<TerminalCommandQueue::Attachment> kept = attachments;
  std::erase_if(kept, [&](const TerminalCommandQueue::Attachment& attachment) { return attachment.id == id; });
  draft_attachments_.set(std::move(kept));
}

// Searches the list of the last refresh, not the live queue. The pointer leads into `entries_` and
// is good only until the next refresh replaces it, so use it at once and don't store it.
const QueueSidebarViewModel::UnifiedEntry* QueueSidebarViewModel::findEntry(const UUID& id) const {
  const std::vector<UnifiedEntry>& listed = entries_.get();
  const auto found = std::ranges::find_if(listed, [&](const UnifiedEntry& unified) { return unified.entry.id == id; });
  return found != listed.end() ? &*found : nullptr;
}

void QueueSidebarViewModel::removeEntry(const UUID& id) {
  // The pane handle passed here lives in `entries_`. It stays valid during the call because the
  // queue's notices refresh on a later turn. An unknown id does nothing.
  if (const UnifiedEntry* const found = findEntry(id)) commands_.remove(id, found->pane.surface);
}

void QueueSidebarViewModel::moveEntry(const UUID& id, std::int64_t index) {
  if (const UnifiedEntry* const found = findEntry(id)) commands_.move(id, index, found->pane.surface);
}

void QueueSidebarViewModel::reassignEntry(const UUID& id, const Pane& target) {
  const UnifiedEntry* const found = findEntry(id);
  // Moving to the pane it is already in is ignored, as is an entry no longer listed.
  if (found == nullptr || target == found->pane.surface) return;
  const std::vector<PaneOption>& options = available_panes_.get();
  // Checked against the options of the last refresh, so a pane that joined the scope since then is
  // not accepted yet.
  if (std::ranges::none_of(options, [&](const PaneOption& option) { return option.surface == target; })) return;
  commands_.moveEntry(id, found->pane.surface, target);
}

void QueueSidebarViewModel::clearAll() {
  // Clearing posts notices whose refresh comes later; the options stay.
  const std::vector<PaneOption> options = available_panes_.get();
  // The entries stay listed until those notices bring a refresh, while the abort notice goes at
  // once.
  for (const PaneOption& option : options) commands_.clear(option.surface);
  abortNotice.set(std::nullopt);
}

void QueueSidebarViewModel::queueChanged(const void* sender) {
  if (sender == nullptr) return;
  // The scope is worked out when the posted work runs, so a change of scope or window since the
  // notice counts.
  const std::vector<Pane> panes = surfacesInScope();
  if (std::ranges::any_of(panes, [&](const Pane& pane) { return pane.get() == sender; })) refresh();
}

void QueueSidebarViewModel::queueAborted(const void* sender, const UserInfo& info) {
  // Focus is also judged on the later turn. An abort in any other pane sets no notice here and
  // leaves an earlier one standing.
  const Pane focused = focusedPane();
  if (focused == nullptr || focused.get() != sender) return;
  // The value may be held as either integer type, and each lookup asks for one: a 3 stored as
  // `int` or as `std::int64_t` reads as 3, and a missing key gives the fallback.
  const auto integer = [&](std::string_view key, std::int64_t fallback) -> std::int64_t {
    if (const std::optional<int> value = info.get<int>(key)) return *value;
    return info.get<std::int64_t>(key).value_or(fallback);
  };
  abortNotice.set(AbortNotice{.exitCode = integer(UserInfoKeys::exitCode, -1),
                              .droppedCount = integer(TerminalCommandQueue::droppedCountKey, 0),
                              .surfaceId = focused->id});
  refresh();
}

bool QueueSidebarViewModel::isRelevantWindow(const PlatformWindow& window, const PlatformWindow* host) const {
  // Wider scopes accept any window with a controller, even one of another project; at worst that
  // costs a refresh that changes nothing.
  if (scope_.get() != Scope::tab) return BaseTerminalController::controllerOf(window) != nullptr;
  return host != nullptr && inTabGroupOf(*host, window);
}

void QueueSidebarViewModel::removeFocusObservers() {
  for (const ObserverToken token : focus_observers_) center_.removeObserver(token);
  // Emptied so that a later call, from a rebind or the destructor, does not hand back the same
  // tokens twice.
  focus_observers_.clear();
}

void QueueSidebarViewModel::rebindFocusObservers() {
  // Comes before the null check, so losing the host window also ends the old observers, and
  // rebinding cannot register a handler twice.
  removeFocusObservers();
  if (hostWindow() == nullptr) return;
  // Takes the host from the model when it runs, not when the observer was made. A null window, one
  // closed in the meantime, is ignored.
  const auto refreshIfRelevant = [](QueueSidebarViewModel& model, const PlatformWindow* window) {
    if (window != nullptr && model.isRelevantWindow(*window, model.hostWindow())) model.refresh();
  };
  // A controller's window, looked up again on the later turn: either may
  // be gone by then.
  const auto forController = [this, refreshIfRelevant](const Notification& note) {
    // The sender is an untyped pointer, so this handler fits only notices whose sender is a
    // `BaseTerminalController`.
    const auto* const controller = static_cast<const BaseTerminalController*>(note.sender);
    if (controller == nullptr || controller->window() == nullptr) return;
    postToSelf([refreshIfRelevant, window = controller->window()->id()](QueueSidebarViewModel& model) {
      refreshIfRelevant(model, WindowSystem::shared().window(window));
    });
  };
  // Register window observers through this helper: it keeps the token that `removeFocusObservers`
  // needs to end them.
  const auto observe = [this](std::string_view name, NotificationCenter::Handler handler) {
    focus_observers_.push_back(center_.addObserver(name, nullptr, std::move(handler)));
  };
  // A frame becoming active, or showing another page while active: its
  // page becomes the key and main window at once.
  observe(WindowSystem::windowDidBecomeKey, [this, refreshIfRelevant](const Notification&) {
    // The key window is read when the work runs, so after several quick switches each refresh is
    // judged by the window that is key by then.
    postToSelf([refreshIfRelevant](QueueSidebarViewModel& model) {
      refreshIfRelevant(model, WindowSystem::shared().keyWindow());
    });
  });
  observe(BaseTerminalController::focusedSurfaceChanged, forController);
  // The lists hold their panes: one that leaves its tree, or goes with its
  // window, leaves them and is let go.
  observe(BaseTerminalController::surfaceTreeChanged, forController);
  observe(TerminalWindowView::willClose, [this](const Notification& note) {
    const auto* const window = static_cast<const PlatformWindow*>(note.sender);
    // Unlike above, relevance is decided at once, while the window is still there to ask; on the
    // later turn it may have left its tab group or be gone.
    if (window == nullptr || !isRelevantWindow(*window, hostWindow())) return;
    // Only the refresh waits, so that the lists are rebuilt after this notice has been handled,
    // not in the middle of the close.
    postToSelf([](QueueSidebarViewModel& model) { model.refresh(); });
  });
}

}  // namespace vorlix
