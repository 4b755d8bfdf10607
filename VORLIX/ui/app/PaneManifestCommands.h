#pragma once

// The pane manifests over the test control: each pane of "state" gains
// "manifest" (its manifest as tools read it, with sources, or null),
// "attention" holds the store's "flagged", "suppressed" and "revision", and
// {"cmd":"panes","op":…} runs the rest as one request of the pane harness
// (see PaneRequests.h) against the live store, or one of the saved
// sessions (SessionRequests.h), its answer under "reply"
// (the search window's request, CrossTabSearchCommands.h, is answered as its
// own);
// "events" are the records of the terminal event log since the last ones.

#include <mutex>
#include <vector>

#include "terminal/StandInEventLog.h"
#include "terminal/manifest/PaneRequests.h"

namespace vorlix::ui {

class PaneManifestCommands {
 public:
  // Before the test control answers; installs the event log that keeps
  // the records until it goes.
  PaneManifestCommands();
  PaneManifestCommands(const PaneManifestCommands&) = delete;
  PaneManifestCommands& operator=(const PaneManifestCommands&) = delete;

 private:
  std::mutex lock_;
  std::vector<TerminalEventRecord> recorded_;
  StandInEventLog log_;
  PaneRequests requests_;
};

}  // namespace vorlix::ui
