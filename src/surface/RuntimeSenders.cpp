/*
 * Hands actions to the embedding application through performAction, where an empty target stands
 * for the app and a surface pointer for that surface. What the core keeps for itself is brought up
 * to date before delivery.
 */
#include "surface/RuntimeSenders.h"

#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"

namespace nimbrel::surface {

bool raiseToApp(EmbeddedApp& app, const RuntimeAction& action) noexcept {
  if (action.tag() == RuntimeActionTag::config_change) {
    app.core.updateConfig(*action.get<RuntimeActionTag::config_change>());
  }
  return app.performAction({}, action);
}

bool raiseToSurface(CoreSurface& surface, const RuntimeAction& action) noexcept {
  // The action carries the caller's title; the copy is for title reports.
  if (action.tag() == RuntimeActionTag::set_title) surface.storeTitle(action.get<RuntimeActionTag::set_title>());
  return surface.app.performAction({&surface}, action);
}

bool raiseToTarget(EmbeddedApp& app, RuntimeAction::Target target, const RuntimeAction& action) noexcept {
  return target.surface != nullptr ? raiseToSurface(*target.surface, action) : raiseToApp(app, action);
}

bool raiseNewWindow(EmbeddedApp& app, std::optional<SurfaceEntry> parent) noexcept {
  // Whether there is a parent is tested first, then whether the app still holds it; only after
  // both is its surface pointer followed.
  if (parent && app.core.holds(*parent)) return raise<RuntimeActionTag::new_window>(*parent->surface);
  return raise<RuntimeActionTag::new_window>(app);
}

}  // namespace nimbrel::surface
