/*
 * Turns the open windows into a JSON document and back. A save walks the window system, gathers
 * tabs by frame, appends the windows held back by the last restore and hands the result to the
 * store. A restore reads the file, splits it at the tab cap, has the registered classes make the
 * tabs, then joins, places and fronts them. Classes must therefore be registered before restoring,
 * and restoring must come before the first save, which replaces the file with what is open and
 * held back at that moment.
 */
#include "platform/WindowRestoration.h"

#include <fcntl.h>

#include <set>
#include <stdexcept>
#include <utility>

#include "base/FileDescriptor.h"
#include "base/Logger.h"
#include "base/SharedJSONCoders.h"
#include "platform/CorruptedBlobBackup.h"
#include "platform/JSONFileStore.h"

namespace vorlix {

namespace {

const Logger restoration_logger{"WindowRestoration"};

constexpr std::string_view restoration_file = "restoration.json";

// Returns a reference, so installed() reads and install() assigns the same pointer.
WindowRestoration*& installedRestoration() {
  static WindowRestoration* restoration = nullptr;
  return restoration;
}

nlohmann::json frameJson(const std::optional<Rect>& frame) {
  if (!frame) return nullptr;
  return {frame->origin.x, frame->origin.y, frame->size.width, frame->size.height};
}

// A throw here passes through from_json, so one malformed frame rejects the whole document, not
// just its window.
std::optional<Rect> frameFromJson(const nlohmann::json& json) {
  if (json.is_null()) return std::nullopt;
  if (!json.is_array() || json.size() != 4) throw std::invalid_argument("a frame is four numbers");
  return Rect{{json.at(0).get<double>(), json.at(1).get<double>()},
              {json.at(2).get<double>(), json.at(3).get<double>()}};
}

// The saved windows split at the cap: the first `allowed` tabs in the
// file's order to restore, the rest held back. A frame cut by the cap keeps
// its place for both parts, its later tabs held back as a frame of their
// own with the selection where it was, or on their first tab.
struct CappedWindows {
  std::vector<SavedWindow> restored;
  std::vector<SavedWindow> held;
};

// With 20 allowed and frames of 16, 10 and 2 tabs, the first is restored whole and leaves 4; the
// second gives 4 tabs to `restored` and 6 to `held`; the third is held whole.
CappedWindows capped(const std::vector<SavedWindow>& windows, std::size_t allowed) {
  CappedWindows split;
  for (const SavedWindow& saved : windows) {
    // A frame of exactly the remaining count still fits, so past this branch the cut lies before
    // the end and the held part has at least one tab.
    if (allowed >= saved.tabs.size()) {
      allowed -= saved.tabs.size();
      split.restored.push_back(saved);
      continue;
    }
    const auto cut = saved.tabs.begin() + static_cast<std::ptrdiff_t>(allowed);
    if (allowed > 0) {
      // The selected tab lands in one part only. With the cut at 4, a selection of 7 becomes 0
      // here and 7 - 4 = 3 in the held part; a selection of 2 stays 2 here and becomes 0 there.
      split.restored.push_back({.frame = saved.frame,
                                .selected = saved.selected < allowed ? saved.selected : 0,
                                .tabs = {saved.tabs.begin(), cut}});
    }
    split.held.push_back({.frame = saved.frame,
                          .selected = saved.selected >= allowed ? saved.selected - allowed : 0,
                          .tabs = {cut, saved.tabs.end()}});
    // The cut used up what was left, so later frames with tabs are held too and the file's order
    // is kept.
    allowed = 0;
  }
  return split;
}

std::size_t tabCount(const std::vector<SavedWindow>& windows) {
  std::size_t count = 0;
  for (const SavedWindow& window : windows) count += window.tabs.size();
  return count;
}

}  // namespace

void to_json(nlohmann::json& json, const RestorationFile& file) {
  // Made an array explicitly, so that no open windows are written as [] and not as null.
  nlohmann::json windows = nlohmann::json::array();
  for (const SavedWindow& window : file.windows) {
    nlohmann::json tabs = nlohmann::json::array();
    for (const SavedTab& tab : window.tabs) tabs.push_back({{"identifier", tab.identifier}, {"coder", tab.coder}});
    windows.push_back({{"frame", frameJson(window.frame)}, {"selected", window.selected}, {"tabs", std::move(tabs)}});
  }
  json = {{"version", file.version}, {"windows", std::move(windows)}, {"application", file.application}};
}

void from_json(const nlohmann::json& json, RestorationFile& file) {
  file.version = json.at("version").get<int>();
  // Checked before the rest is read, so a document of another version fails for that reason and
  // not over a missing key. at() throws on an absent key, and a throw can leave `file` partly
  // filled.
  if (file.version != 1) throw std::invalid_argument("unknown restoration version");
  file.windows.clear();
  for (const nlohmann::json& window : json.at("windows")) {
    SavedWindow saved{.frame = frameFromJson(window.at("frame")),
                      .selected = window.at("selected").get<std::size_t>(),
                      .tabs = {}};
    for (const nlohmann::json& tab : window.at("tabs"))
      saved.tabs.push_back({.identifier = tab.at("identifier").get<std::string>(), .coder = tab.at("coder")});
    file.windows.push_back(std::move(saved));
  }
  file.application = json.at("application");
}

// The environment is kept by reference and used again by later saves, so it must outlive this
// object.
WindowRestoration::WindowRestoration(Hooks hooks, bool placesWindows, const Environment& environment, MainQueue& queue)
    : hooks_(std::move(hooks)),
      places_windows_(placesWindows),
      environment_(environment),
      url_(JSONFileStoreBase::fileURL(restoration_file, environment)),
      save_(saveDelay, queue) {}

WindowRestoration* WindowRestoration::installed() { return installedRestoration(); }
void WindowRestoration::install(WindowRestoration* restoration) { installedRestoration() = restoration; }

void WindowRestoration::invalidateInstalled() {
  if (WindowRestoration* const restoration = installed()) restoration->invalidateRestorableState();
}

// Registering an identifier again replaces its earlier class.
void WindowRestoration::registerClass(std::string identifier, RestorationClass restore) {
  classes_[std::move(identifier)] = std::move(restore);
}

void WindowRestoration::invalidateRestorableState() {
  // The first change of a burst sets the time, so steady changes still save.
  if (save_pending_ || finished_) return;
  // Stays set until flush() runs, from the timer or called directly; calls in between return early
  // and leave the scheduled time alone.
  save_pending_ = true;
  save_.schedule([this] { flush(); });
}

// Cancelling first keeps a direct call from being followed by the waiting save, and clearing the
// flag lets the next change schedule a new one.
void WindowRestoration::flush() {
  save_.cancel();
  save_pending_ = false;
  if (finished_) return;
  const JSONFileStore<RestorationFile> store(std::string(restoration_file), sharedStoreEncoder, sharedStoreDecoder,
                                             environment_);
  store.save(encode());
}

// The order matters: flush() writes nothing once finished_ is set. For the same reason a second
// finish() saves nothing.
void WindowRestoration::finish() {
  flush();
  finished_ = true;
}

// The window system lists tabs as windows of their own, so the first tab met writes its whole
// group and `written` skips the others. With a and b grouped and c alone, a writes both, b is
// passed over and c makes a second entry.
RestorationFile WindowRestoration::encode() const {
  RestorationFile file;
  std::set<WindowId> written;
  const WindowSystem& system = WindowSystem::shared();
  for (PlatformWindow* const window : system.windows()) {
    if (written.contains(window->id())) continue;
    std::vector<PlatformWindow*> tabs;
    WindowId selected = window->id();
    if (const TabGroup* const group = window->tabGroup()) {
      for (const WindowId tab : group->windows())
        if (PlatformWindow* const page = system.window(tab)) tabs.push_back(page);
      selected = group->selectedWindow();
    } else {
      tabs.push_back(window);
    }
    // Marked before encoding, so a group with nothing restorable is not gone through again for
    // each of its tabs.
    for (const PlatformWindow* const tab : tabs) written.insert(tab->id());
    if (std::optional<SavedWindow> saved = encodeGroup(tabs, selected)) file.windows.push_back(std::move(*saved));
  }
  // Open windows go first, so at the next launch they take their share of the cap before the held
  // ones.
  file.windows.insert(file.windows.end(), held_back_.begin(), held_back_.end());
  if (hooks_.encodeApplication) hooks_.encodeApplication(file.application);
  return file;
}

// Gives nothing when no tab is restorable, so such a frame leaves no entry in the file.
std::optional<SavedWindow> WindowRestoration::encodeGroup(const std::vector<PlatformWindow*>& tabs,
                                                          WindowId selected) const {
  SavedWindow saved;
  for (PlatformWindow* const tab : tabs) {
    if (!tab->isRestorable()) continue;
    // The size before the push is the index this tab is about to get, counted among restorable
    // tabs only: with an unrestorable tab, a and a selected b, b is saved as 1. If the selected
    // tab is itself left out, the selection stays 0.
    if (tab->id() == selected) saved.selected = saved.tabs.size();
    SavedTab entry{.identifier = tab->identifier(), .coder = nlohmann::json::object()};
    if (hooks_.encodeWindow) hooks_.encodeWindow(*tab, entry.coder);
    saved.tabs.push_back(std::move(entry));
  }
  if (saved.tabs.empty()) return std::nullopt;
  if (!places_windows_) saved.frame = tabs.front()->frame();
  return saved;
}

// A file that cannot be opened or read, as at a first start, quietly gives nothing. One that does
// not decode is logged and copied aside, because the next save replaces it.
std::optional<RestorationFile> WindowRestoration::load() const {
  const FileDescriptor fd(::open(url_.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return std::nullopt;
  const std::optional<std::string> bytes = readAll(fd.get());
  if (!bytes) return std::nullopt;
  Expected<RestorationFile> file = sharedStoreDecoder.decode<RestorationFile>(*bytes);
  if (file) return std::move(*file);
  restoration_logger.error("saved windows ignored: {}", file.error().message);
  backupCorruptedBlob(*bytes, "restoration", environment_);
  return std::nullopt;
}

std::size_t WindowRestoration::restoreSavedWindows() {
  const std::optional<RestorationFile> file = load();
  if (!file) return 0;
  CappedWindows split = capped(file->windows, restoredAtOnce);
  if (!split.held.empty()) {
    restoration_logger.notice("restoring {} of {} saved tabs; the other {} stay saved for a later launch",
                              restoredAtOnce, tabCount(file->windows), tabCount(split.held));
  }
  // Set before any window is made, so a save from here on already includes the held tabs.
  held_back_ = std::move(split.held);
  std::size_t restored = 0;
  for (const SavedWindow& saved : split.restored) {
    std::optional<std::size_t> selected;
    const std::vector<PlatformWindow*> pages = restoreTabs(saved, selected);
    if (pages.empty()) continue;
    // Each page joins the one before it, which lines the tabs up in the file's order.
    for (std::size_t index = 1; index < pages.size(); ++index)
      pages[index - 1]->addTabbedWindow(*pages[index], TabOrdering::above);
    if (saved.frame) placeFrame(*pages.front(), *saved.frame);
    // `selected` is empty when the saved tab did not come back; the first page, present since
    // `pages` is not empty, stands in.
    pages[selected.value_or(0)]->orderFront();
    ++restored;
  }
  // Runs after the windows exist, and also when none of them came back, but not when there was no
  // usable file.
  if (hooks_.decodeApplication) hooks_.decodeApplication(file->application);
  return restored;
}

std::vector<PlatformWindow*> WindowRestoration::restoreTabs(const SavedWindow& saved,
                                                            std::optional<std::size_t>& selected) const {
  std::vector<PlatformWindow*> pages;
  for (std::size_t index = 0; index < saved.tabs.size(); ++index) {
    const SavedTab& tab = saved.tabs[index];
    const auto restoration = classes_.find(tab.identifier);
    if (restoration == classes_.end()) {
      restoration_logger.notice("tab {} gave no window on restore: no restoration class", tab.identifier);
      continue;
    }
    const Expected<PlatformWindow*> window = restoration->second(tab.coder);
    // A class can fail with an error or by answering null; both cost only this tab, and its
    // siblings go on.
    if (!window || *window == nullptr) {
      restoration_logger.notice("tab {} gave no window on restore: {}", tab.identifier,
                                window ? std::string("nothing made") : window.error().message);
      continue;
    }
    // Recorded as a position among the pages made, which falls behind the saved index once an
    // earlier tab fails: with tabs a, broken and c and 2 selected, c becomes page 1. A saved index
    // past the end matches no tab and leaves `selected` empty.
    if (index == saved.selected) selected = pages.size();
    pages.push_back(*window);
  }
  return pages;
}

void WindowRestoration::placeFrame(PlatformWindow& window, const Rect& frame) const {
  // The window keeps the origin it already has and takes only the saved size.
  if (places_windows_) {
    window.setFrame({window.frame().origin, frame.size}, true);
    return;
  }
  window.setFrame(frame, true);
  // Has to follow setFrame(), since the saved frame may lie on a screen that has since gone or
  // changed.
  window.constrainToScreen();
}

}  // namespace vorlix
