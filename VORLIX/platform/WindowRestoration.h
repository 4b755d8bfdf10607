#pragma once

// The application's own session restoration: the restorable windows, each
// frame with its tabs, and the application's state, in one file that brings
// them back at the next start. The file is "restoration.json" under the data
// folder (mode 0600: it holds titles, folders and pane identities):
//
//   {"version": 1,
//    "windows": [{"frame": [x, y, w, h] or null, "selected": 0,
//                 "tabs": [{"identifier": "...", "coder": {...}}]}],
//    "application": {...}}
//
// A tab's "coder" holds what its controller writes; the tab comes back
// through the restoration class registered under its identifier. Frames are
// in the window system's y-up coordinates, null where the window system
// places windows itself (Wayland). Main thread.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/AppError.h"
#include "base/Debouncer.h"
#include "base/Environment.h"
#include "base/Geometry.h"
#include "base/MainQueue.h"
#include "platform/WindowSystem.h"

namespace vorlix {

struct SavedTab {
  std::string identifier;
  nlohmann::json coder = nlohmann::json::object();

  friend bool operator==(const SavedTab&, const SavedTab&) = default;
};

struct SavedWindow {
  std::optional<Rect> frame;
  std::size_t selected = 0;
  std::vector<SavedTab> tabs;

  friend bool operator==(const SavedWindow&, const SavedWindow&) = default;
};

struct RestorationFile {
  int version = 1;
  std::vector<SavedWindow> windows;
  nlohmann::json application = nlohmann::json::object();

  friend bool operator==(const RestorationFile&, const RestorationFile&) = default;
};

void to_json(nlohmann::json& json, const RestorationFile& file);
// Throws on a document of another shape or version.
void from_json(const nlohmann::json& json, RestorationFile& file);

class WindowRestoration {
 public:
  // Writes one window's state into its coder: its controller's
  // window:willEncodeRestorableState:.
  using WindowEncoder = std::function<void(PlatformWindow& window, nlohmann::json& coder)>;
  // Makes a window, not yet grouped, from a saved tab's coder; the error
  // says why none came.
  using RestorationClass = std::function<Expected<PlatformWindow*>(const nlohmann::json& coder)>;

  struct Hooks {
    WindowEncoder encodeWindow;
    std::function<void(nlohmann::json& coder)> encodeApplication;
    std::function<void(const nlohmann::json& coder)> decodeApplication;
  };

  static constexpr std::chrono::seconds saveDelay{1};
  // The most tabs (each a terminal window with its panes and shells) one
  // launch brings back: each costs a window, its panes' shells and their
  // renderers, so a file of hundreds would take minutes and gigabytes. The
  // saved tabs past it are held back whole, written again after the open
  // windows at every save, so they come back at a later launch.
  static constexpr std::size_t restoredAtOnce = 20;

  // `placesWindows`: the window system places windows itself, so origins
  // are neither saved nor restored.
  WindowRestoration(Hooks hooks, bool placesWindows, const Environment& environment = Environment::process(),
                    MainQueue& queue = MainQueue::shared());

  void registerClass(std::string identifier, RestorationClass restore);

  // Some window's state changed: one save follows saveDelay after the first
  // of a burst.
  void invalidateRestorableState();
  // Saves now, in place of any save waiting.
  void flush();
  // Saves now for the last time: what changes later, such as windows
  // closing as the application ends, is not saved.
  void finish();

  // Brings back the saved windows, each frame's tabs in their order with the
  // saved tab selected, up to restoredAtOnce tabs in the file's order;
  // answers how many windows came back. A file that does not decode is
  // backed up and gives none.
  std::size_t restoreSavedWindows();

  const std::filesystem::path& url() const { return url_; }
  // The saved windows the cap held back, as they will be written.
  const std::vector<SavedWindow>& heldBack() const { return held_back_; }

  // The application's restoration, which windows tell of their changes;
  // none until one is installed. The caller keeps it alive while installed.
  static WindowRestoration* installed();
  static void install(WindowRestoration* restoration);
  // Invalidates the installed one's state; nothing without one.
  static void invalidateInstalled();

 private:
  RestorationFile encode() const;
  std::optional<SavedWindow> encodeGroup(const std::vector<PlatformWindow*>& tabs, WindowId selected) const;
  std::optional<RestorationFile> load() const;
  std::vector<PlatformWindow*> restoreTabs(const SavedWindow& saved, std::optional<std::size_t>& selected) const;
  void placeFrame(PlatformWindow& window, const Rect& frame) const;

  Hooks hooks_;
  bool places_windows_;
  const Environment& environment_;
  std::filesystem::path url_;
  std::map<std::string, RestorationClass, std::less<>> classes_;
  std::vector<SavedWindow> held_back_;
  Debouncer save_;
  bool save_pending_ = false;
  bool finished_ = false;
};

}  // namespace vorlix
