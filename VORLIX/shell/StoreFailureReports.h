#pragma once

// Where the stores' failure reports go once the application has launched:
// each is logged, recorded in the diagnostics log and, while error reports
// are on, queued for the uplink. Bytes a store could not read and kept aside
// are also told to the user, once a store, in a note on the front terminal
// window that names the copy; what comes while no window is in front waits
// for the next one. Reports come from any thread; the notes go out on the
// main queue.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/DiagnosticsLog.h"
#include "base/MainQueue.h"
#include "base/WindowId.h"

namespace vorlix {

class Interaction;

class StoreFailureReports {
 public:
  struct Services {
    DiagnosticsLog* diagnostics = nullptr;
    ErrorUplink* uplink = nullptr;
    MainQueue* queue = nullptr;
    // The terminal window in front, if any.
    std::function<std::optional<WindowId>()> frontWindow;
    // None: the installed one.
    Interaction* interaction = nullptr;
    std::function<Date()> now = [] { return Date::now(); };
  };

  // The note of bytes kept aside.
  static std::string noteMessage(std::string_view label);
  static std::string noteInformative(std::string_view copy);

  static std::shared_ptr<StoreFailureReports> make(Services services);
  explicit StoreFailureReports(Services services);

  // Makes these the process's reporter; they stop taking reports once gone.
  static void install(const std::shared_ptr<StoreFailureReports>& reports);
  // Any thread.
  void report(std::string_view label, std::string_view operation, std::string_view detail);
  // A terminal window came to the front: the notes waiting go out on it.
  void presentWaitingNotes();

 private:
  struct Note {
    std::string label;
    std::string copy;
  };

  void noteKeptAside(Note note);

  Services services_;
  // Main thread.
  std::vector<Note> waiting_;
  std::set<std::string, std::less<>> told_;
  std::weak_ptr<StoreFailureReports> self_;
};

}  // namespace vorlix
