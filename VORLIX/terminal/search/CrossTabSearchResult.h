#pragma once

// What a search over all tabs reads and finds: one pane's text as one
// search saw it, and one matching line.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/UUID.h"

namespace vorlix {

class SurfaceViewModel;

struct SurfaceSnapshotInput {
  // Drawn for this pane at this search: two searches give a pane two ids.
  UUID surfaceID;
  // "Untitled" for a window without title.
  std::string windowTitle;
  std::string surfaceTitle;
  // The whole screen, scrollback included.
  std::string content;
};

// Snapshot id to the pane, held weakly: a search never keeps a pane alive.
using SurfaceLookup = std::map<UUID, std::weak_ptr<SurfaceViewModel>>;

struct SurfaceSnapshot {
  std::vector<SurfaceSnapshotInput> inputs;
  SurfaceLookup lookup;
};

struct CrossTabSearchResult {
  // New for every result: the list's row identity.
  UUID id;
  // The snapshot id of the pane holding the line.
  UUID surfaceID;
  std::string windowTitle;
  // May be empty.
  std::string surfaceTitle;
  // Counted from 1 at the oldest line kept in the scrollback.
  std::int64_t line = 0;
  // The whole line, as it stands in the pane.
  std::string text;

  friend bool operator==(const CrossTabSearchResult&, const CrossTabSearchResult&) = default;
};

}  // namespace vorlix
