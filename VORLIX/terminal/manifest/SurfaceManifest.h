#pragma once

// One pane's manifest as views observe it. Only the store makes manifests
// and sets their snapshots, one whole new snapshot per accepted change.

#include "base/Published.h"
#include "base/Signal.h"
#include "base/UUID.h"
#include "terminal/manifest/SurfaceManifestSnapshot.h"

namespace vorlix {

class SurfaceManifest {
 public:
  explicit SurfaceManifest(const UUID& surfaceId) : surfaceId(surfaceId), snapshot(SurfaceManifestSnapshot{surfaceId}) {}
  SurfaceManifest(const SurfaceManifest&) = delete;
  SurfaceManifest& operator=(const SurfaceManifest&) = delete;

  const UUID surfaceId;
  Published<SurfaceManifestSnapshot> snapshot;
  // Sent without a new snapshot when values went stale, so that views read
  // them again.
  Signal<> changed;
};

}  // namespace vorlix
