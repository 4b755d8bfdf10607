#pragma once

// What happens around a pane's attention flag: the notice of a pane's
// first flag (at most one a pane a minute), typing into a flagged pane
// lowering it, and bringing the oldest flagged pane to the person. The
// time of each pane's last notice is kept by pane; the store forgets it
// with the pane, so that a later pane never inherits its throttle. Main
// thread.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "base/Date.h"
#include "base/UUID.h"
#include "bridge/Input.h"

namespace vorlix {

class SurfaceManifestStore;
class SurfaceViewModel;

class SurfaceAttentionActions {
 public:
  static constexpr std::chrono::seconds noticeInterval{60};
  static constexpr std::string_view flagCategory = "VORLIX.surfaceFlag";

  static SurfaceAttentionActions& shared();

  // "<pane> needs you" with the reason as body, through the installed
  // notification poster; nothing within a minute of the pane's last one.
  void postFlagNotice(const SurfaceManifestStore& store, const UUID& pane, std::string_view reason);
  // A key pressed in the pane: its flag, if any, is dismissed.
  static void clearFlagOnInput(SurfaceManifestStore& store, const UUID& pane);
  // Whether a key press with these modifiers is typing, not a shortcut:
  // neither super nor the ctrl+shift pair, the shortcuts' modifiers here.
  static bool isTyping(Input::Mods mods);
  // Reveals the live pane of the oldest flag and gives its id; none
  // without a flagged live pane. The flag stays.
  static std::optional<UUID> focusOldestFlagged(const SurfaceManifestStore& store);
  // Brings the pane's window forward, restored when minimised, with the
  // application, and gives the pane the focus. Nothing outside a window.
  static void reveal(const std::shared_ptr<SurfaceViewModel>& view);

  std::map<UUID, Date> lastNoticeAt;
};

}  // namespace vorlix
