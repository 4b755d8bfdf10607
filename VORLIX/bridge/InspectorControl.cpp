/*
 * Works out an inspector's next visibility from the current one and the mode in a notice, leaving
 * it to the caller to apply the result.
 */
#include "bridge/InspectorControl.h"

#include <nimbrel/nimbrel.h>

#include <cstdint>

#include "bridge/ActionNames.h"

namespace vorlix {

std::optional<bool> inspectorVisibleAfter(bool visible, const UserInfo& notice) {
  const std::optional<std::int32_t> mode = notice.get<std::int32_t>(UserInfoKeys::mode);
  if (!mode) return std::nullopt;
  switch (*mode) {
    case NIMBREL_INSPECTOR_TOGGLE:
      // The one mode that depends on the current state; show and hide give the same answer when
      // repeated.
      return !visible;
    case NIMBREL_INSPECTOR_SHOW:
      return true;
    case NIMBREL_INSPECTOR_HIDE:
      return false;
    default:
      return std::nullopt;
  }
}

}  // namespace vorlix
