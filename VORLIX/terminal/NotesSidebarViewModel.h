#pragma once

// The model of the right sidebar's notes panel, as the notes' own code
// provides it. Until that code installs its maker, every panel is a
// stand-in that opens nothing. Main thread.

#include <functional>
#include <memory>
#include <optional>

#include "base/UUID.h"
#include "base/WindowId.h"

namespace vorlix {

class NotesSidebarViewModel {
 public:
  using Maker = std::function<std::unique_ptr<NotesSidebarViewModel>()>;

  virtual ~NotesSidebarViewModel() = default;

  // The window whose project the panel follows.
  virtual void setWindow(std::optional<WindowId> window) = 0;
  // Shows the project's notes and selects the entry.
  virtual void openEntry(const UUID& entryId, const UUID& projectId) = 0;
  // False for the stand-in.
  virtual bool isAvailable() const { return true; }

  // A panel from the installed maker, else a stand-in.
  static std::unique_ptr<NotesSidebarViewModel> make();
  // None puts the stand-in back.
  static void installMaker(Maker maker);
};

}  // namespace vorlix
