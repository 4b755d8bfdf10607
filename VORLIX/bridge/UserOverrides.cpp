#include "bridge/UserOverrides.h"

namespace vorlix {

UserOverrides& UserOverrides::shared() {
  static UserOverrides overrides;
  return overrides;
}

}  // namespace vorlix
