#pragma once

// One loaded configuration of the core, read through typed properties. Each
// property reads its key afresh; a key the core gives no value for, and every
// key of a wrapper without a handle, gives the property's fallback. The
// wrapper never frees its handle: whoever loaded it does. Main thread.

#include <nimbrel/nimbrel.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Environment.h"
#include "base/FullscreenMode.h"
#include "base/Rgba.h"
#include "bridge/ConfigTypes.h"
#include "bridge/OverrideWriter.h"
#include "bridge/QuickTerminal.h"
#include "bridge/UserOverrides.h"

namespace vorlix {

class Config : public ConfigTypes {
 public:
  struct LoadOptions {
    // None: the core's default files.
    std::optional<std::string> path;
    bool finalize = true;
    bool applyOverrides = true;
    // Loaded after the user's files and before the overrides, which still
    // win over them.
    std::vector<std::string> extraFiles;
  };

  // A file and whether a missing one is no error.
  struct Path {
    std::string path;
    bool optional = false;

    friend bool operator==(const Path&, const Path&) = default;
  };

  explicit Config(nimbrel_config_t config = nullptr) : config_(config) {}

  // A new configuration loaded from the files, the command line, the files
  // they include and the overrides, its diagnostics logged; none when the
  // core could not make one. Diagnostics never fail the load.
  static nimbrel_config_t loadConfig(const LoadOptions& options, OverrideWriter& overrides,
                                     const Environment& environment = Environment::process());

  nimbrel_config_t config() const { return config_; }
  // The messages of the diagnostics, in order; empty without a handle.
  std::vector<std::string> errors() const;

  // Window and chrome.
  std::optional<std::string> title() const;
  std::string windowSaveState() const;
  std::optional<std::int16_t> windowPositionX() const;
  std::optional<std::int16_t> windowPositionY() const;
  std::string windowNewTabPosition() const;
  // False only for "none".
  bool windowDecorations() const;
  // None for "false" and for any word that names no style.
  std::optional<FullscreenMode> windowFullscreen() const;
  std::optional<std::string> windowTitleFontFamily() const;
  MacOSWindowButtons macosWindowButtons() const;
  MacOSTitlebarStyle macosTitlebarStyle() const;
  MacOSTitlebarProxyIcon macosTitlebarProxyIcon() const;
  MacDockDropBehavior macosDockDropBehavior() const;
  MacHidden macosHidden() const;
  MacShortcuts macosShortcuts() const;
  // The desktop's window background when the configuration has none.
  Rgba backgroundColor() const;
  BackgroundBlur backgroundBlur() const;
  Rgba unfocusedSplitFill() const;
  // Without a colour of its own, the background a little darker (much darker
  // for a dark one).
  Rgba splitDividerColor() const;
  Scrollbar scrollbar() const;

  // Bell, notifications, commands and updates.
  std::optional<Path> bellAudioPath() const;
  NotifyOnCommandFinish notifyOnCommandFinish() const;
  NotifyOnCommandFinishAction notifyOnCommandFinishAction() const;
  std::chrono::milliseconds notifyOnCommandFinishAfter() const;
  // A command that ends within this time ended abnormally.
  std::chrono::milliseconds abnormalCommandExitRuntime() const;
  std::chrono::milliseconds undoTimeout() const;
  std::optional<UserOverrides::AutoUpdateMode> autoUpdate() const;
  AutoUpdateChannel autoUpdateChannel() const;
  std::vector<Command> commandPaletteEntries() const;

  // Icon.
  // With a leading "~" for the home folder expanded.
  std::string macosCustomIcon(const Environment& environment = Environment::process()) const;
  MacOSIconFrame macosIconFrame() const;
  std::optional<Rgba> macosIconNimboColor() const;
  // None rather than an empty list.
  std::optional<std::vector<Rgba>> macosIconScreenColor() const;

  // Quick terminal and overlays.
  QuickTerminalPosition quickTerminalPosition() const;
  QuickTerminalScreen quickTerminalScreen() const;
  QuickTerminalSpaceBehavior quickTerminalSpaceBehavior() const;
  QuickTerminalSize quickTerminalSize() const;
  ResizeOverlay resizeOverlay() const;
  ResizeOverlayPosition resizeOverlayPosition() const;

  // The keys other parts of the application act on.
  // Bits: 1 the alert sound, 2 the bell audio file, 4 attention, 8 the title mark.
  std::uint32_t bellFeatures() const;
  double bellAudioVolume() const;
  bool initialWindow() const;
  bool shouldQuitAfterLastWindowClosed() const;
  bool macosAppleScript() const;
  std::optional<MacOSIcon> macosIcon() const;
  std::chrono::duration<double> quickTerminalAnimationDuration() const;
  bool quickTerminalAutoHide() const;
  double backgroundOpacity() const;
  bool windowStepResize() const;
  bool focusFollowsMouse() const;
  SplitPreserveZoom splitPreserveZoom() const;
  bool maximize() const;
  bool macosWindowShadow() const;
  bool macosSecureInputIndication() const;
  double unfocusedSplitOpacity() const;
  std::chrono::milliseconds resizeOverlayDuration() const;
  bool progressStyle() const;
  bool macosAutoSecureInput() const;

 private:
  nimbrel_config_t config_;
};

}  // namespace vorlix
