#pragma once

// Offers the key window's focused pane to the user's other devices. The
// advertiser installs itself here; until one does, nothing is advertised.

namespace vorlix {

class PaneHandoffAdvertiser {
 public:
  virtual ~PaneHandoffAdvertiser() = default;

  // Starts following the windows; later calls do nothing.
  virtual void start() = 0;
  // Works out again which pane to advertise.
  virtual void refresh() = 0;

  // The installed advertiser, else one that advertises nothing.
  static PaneHandoffAdvertiser& shared();
  // None puts the silent one back. The caller keeps it alive while
  // installed.
  static void install(PaneHandoffAdvertiser* advertiser);
};

}  // namespace vorlix
