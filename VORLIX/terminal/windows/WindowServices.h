#pragma once

// What a terminal window offers through services this build does not have
// yet: looking up a program's path, the user's own shortcuts, the pairing
// with the maker's service and handing a pane to the cloud, and attaching
// files to a pane. This base is what the window reaches while none is
// installed: it knows no program and no shortcut and is not paired, so the
// items that need them stay disabled; it attaches files itself. Main
// thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

class SurfaceViewModel;

// A shortcut of the user's, as a window shows it next to its action.
struct WindowShortcut {
  std::string action = {};
  bool enabled = true;
  // The trigger as shown to people ("Ctrl+Shift+A"); empty for none.
  std::string triggerDisplay = {};
};

class WindowServices {
 public:
  virtual ~WindowServices() = default;

  // The path of the program called `name` when it is known already; a
  // lookup may start for a later call.
  virtual std::optional<std::string> cachedExecutable(std::string_view /*name*/) const { return std::nullopt; }
  // In the order the user keeps them.
  virtual std::vector<WindowShortcut> customShortcuts() const { return {}; }
  // Asks for files and types their paths into `pane`; false when this build
  // cannot attach files.
  virtual bool attachFileToPane(SurfaceViewModel& pane);
  // Whether the app is paired with the maker's service.
  virtual bool remoteDeviceTokenExists() const { return false; }
  // Hands the pane to a cloud workspace; only offered while paired.
  virtual void moveSurfaceToCloud(SurfaceViewModel& /*pane*/) {}

  // The installed services, else the stand-in base.
  static WindowServices& shared();
  // None puts the stand-in back. The caller keeps it alive while installed.
  static void install(WindowServices* services);
};

}  // namespace vorlix
