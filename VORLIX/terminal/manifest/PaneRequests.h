#pragma once

// Requests to the pane manifest store as JSON objects, one answer each:
// what the harness vorlix-panes reads line by line and the test control's
// "panes" command passes on. A request names its operation under "op":
// write, clear, forget, snapshot, read, validate, clamp, coerce, percent,
// advance, events, publications and env; the attention flags' raise, lower,
// dismiss, suppress, flagged, counts, focusOldest, tick and signals; and the long
// command's longCommand, threshold, setThreshold and duration. A bad
// request is answered with
// {"error":{"code":"bad_request","message":…}}. Main thread.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Connection.h"
#include "base/UUID.h"
#include "terminal/StandInEventLog.h"
#include "terminal/manifest/SurfaceManifestStore.h"

namespace vorlix {

class PaneRequests {
 public:
  struct Hooks {
    // Moves the clock the store reads; none where the clock is real.
    std::function<void(double seconds)> advance;
    // The event records since the last call.
    std::function<std::vector<TerminalEventRecord>()> takeEvents;
  };

  PaneRequests(SurfaceManifestStore& store, Hooks hooks);

  nlohmann::json answer(const nlohmann::json& request);

 private:
  struct Publications {
    std::weak_ptr<SurfaceManifest> followed;
    Connection connection;
    std::int64_t count = 0;
    // Change signals sent without a new snapshot.
    Connection signalConnection;
    std::int64_t signals = 0;
  };

  nlohmann::json answerOperation(const nlohmann::json& request);
  // The attention and long-command operations; none for another op.
  std::optional<nlohmann::json> answerAttention(const std::string& op, const nlohmann::json& request);
  // Counts the snapshots of manifests made since the last call, one for a
  // manifest made by a write that changed it.
  void followNewManifests();

  SurfaceManifestStore& store_;
  Hooks hooks_;
  std::map<UUID, Publications> publications_;
};

}  // namespace vorlix
