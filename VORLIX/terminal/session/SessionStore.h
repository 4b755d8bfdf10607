#pragma once

// The saved terminal sessions: named ones, kept until deleted, and the one
// automatic session, which the store keeps current by itself (every
// interval and when the application goes inactive, both only on change; on
// sleep and at quit always). All of them live in "sessions.json" under the
// data folder, written whole on the persist queue. A file that does not
// decode is copied aside before the first write replaces it.
//
// Capturing walks the terminal windows: each shown frame (a minimised one
// too) is one saved window of its tabs in strip order. Reopening only adds
// windows and tabs. Windows are made for the installed application
// delegate's core app, and deleting is undone with its undo manager. Main
// thread, but for the persist queue.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Environment.h"
#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "base/Published.h"
#include "base/SerialQueue.h"
#include "base/UUID.h"
#include "terminal/session/TerminalSession.h"
#include "terminal/windows/TerminalViewModel.h"

namespace vorlix {

class App;
class BaseTerminalController;

struct SessionStoreServices {
  // None for each: the process's, the shared main queue, the shared
  // notification centre, the system clock.
  const Environment* environment = nullptr;
  MainQueue* queue = nullptr;
  NotificationCenter* notifications = nullptr;
  std::function<Date()> now;
};

class SessionStore {
 public:
  using Services = SessionStoreServices;

  static constexpr std::string_view fileName = "sessions.json";
  static constexpr std::string_view autoSessionName = "auto";
  static constexpr std::string_view deleteActionName = "Delete Session";
  static constexpr std::chrono::seconds autoCaptureInterval{60};
  // Posted before the machine sleeps and before the application goes
  // inactive; the store saves its automatic session on each.
  static constexpr std::string_view willSleepNotification = "vorlix.sessionStore.willSleep";
  static constexpr std::string_view willResignActiveNotification = "vorlix.sessionStore.willResignActive";

  // Loads the file, then writes it once.
  explicit SessionStore(Services services = {});
  ~SessionStore();
  SessionStore(const SessionStore&) = delete;
  SessionStore& operator=(const SessionStore&) = delete;

  // Made, and loaded, on first use.
  static SessionStore& shared();

  // Oldest first.
  Published<std::vector<TerminalSession>> named{{}};
  Published<std::optional<TerminalSession>> autoSnapshot{std::nullopt};

  // The timer and the two notices; a second call changes nothing.
  void startAutoCapture(std::chrono::nanoseconds interval = autoCaptureInterval);
  // Unforced, an unchanged layout is not written again. Nothing while
  // "window-save-state" is "never", or when no window is open.
  void autosaveSession(bool force);
  // The visible windows under the trimmed name; none for a blank name or
  // when no window is open.
  std::optional<TerminalSession> saveNamedSession(std::string_view name, std::optional<UUID> projectId = std::nullopt);
  // Opens the session's windows and tabs; true when one opened.
  bool restore(const TerminalSession& session);
  bool restoreAutoSnapshot();
  // Undoable as "Delete Session".
  void deleteSession(const UUID& id);
  // Drops the project's named sessions and unbinds the automatic one's tabs.
  void forgetProject(const UUID& projectId);
  std::set<UUID> referencedTabScopeIds() const;

  // The terminal windows, frame by frame; `onlyRestorable` leaves out
  // windows that are not restorable.
  std::vector<TerminalSessionWindow> captureWindows(bool onlyRestorable) const;
  static TerminalSessionTab makeTab(const BaseTerminalController& controller);
  // None for a tree without panes, or one that does not encode (logged).
  static std::optional<std::vector<std::uint8_t>> encodeSurfaceTree(const SurfaceTree& tree);
  // New panes of `app`; none for no bytes, bytes that do not decode
  // (logged) or a tree without panes. A pane whose id a live pane has gets
  // a fresh one.
  static std::optional<SurfaceTree> decodeSurfaceTree(const App& app, const std::optional<std::vector<std::uint8_t>>& data);

  // Queues a write of the whole store as it is now.
  void persist();
  SerialQueue& persistQueue() { return persist_queue_; }
  const std::filesystem::path& fileURL() const { return file_url_; }

 private:
  struct UndoTarget {
    SessionStore* store;
    std::weak_ptr<const bool> alive;
  };

  void load(const Environment& environment);
  bool automaticSavingIsOff() const;
  Date now() const;
  void setNamed(std::vector<TerminalSession> sessions);
  void applyTab(BaseTerminalController& controller, const TerminalSessionTab& tab) const;

  Services services_;
  MainQueue& queue_;
  NotificationCenter& notifications_;
  std::filesystem::path file_url_;
  std::vector<TerminalSessionWindow> last_auto_capture_windows_;
  std::optional<TimerId> auto_capture_timer_;
  std::vector<ObserverToken> observers_;
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
  // Last, so that it finishes its writes first when the store goes.
  SerialQueue persist_queue_{"com.vorlix.SessionStore.persist"};
};

}  // namespace vorlix
