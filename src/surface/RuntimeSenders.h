#pragma once

// The senders of runtime actions: one per action, raising it to the app or
// to a surface as the action table allows, and answering what the
// application answered. Two do more before delivery: set_title to a surface
// stores a copy of the title for title reports, and config_change rebuilds
// the app's derived configuration.

#include <optional>

#include "surface/CoreApp.h"
#include "surface/RuntimeAction.h"

namespace nimbrel::surface {

class EmbeddedApp;

bool raiseToApp(EmbeddedApp& app, const RuntimeAction& action) noexcept;
bool raiseToSurface(CoreSurface& surface, const RuntimeAction& action) noexcept;
// To the target's surface, or to `app` when the target is the app.
bool raiseToTarget(EmbeddedApp& app, RuntimeAction::Target target, const RuntimeAction& action) noexcept;

template <RuntimeActionTag tag>
  requires(raisedTo(tag) == ActionTargets::app || raisedTo(tag) == ActionTargets::either)
bool raise(EmbeddedApp& app, RuntimeAction::PayloadOf<tag> payload = {}) noexcept {
  return raiseToApp(app, RuntimeAction::make<tag>(payload));
}

template <RuntimeActionTag tag>
  requires(raisedTo(tag) == ActionTargets::surface || raisedTo(tag) == ActionTargets::either)
bool raise(CoreSurface& surface, RuntimeAction::PayloadOf<tag> payload = {}) noexcept {
  return raiseToSurface(surface, RuntimeAction::make<tag>(payload));
}

// new_window with the surface it was asked from as the target, so that the
// application derives the new window from it; to the app when there is none
// or the app no longer lists it.
bool raiseNewWindow(EmbeddedApp& app, std::optional<SurfaceEntry> parent) noexcept;

}  // namespace nimbrel::surface
