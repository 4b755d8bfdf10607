#pragma once

// What happens around a pane's attention flag. For now only the time of
// each pane's last flag notice, by pane, which the store forgets with the
// pane so that a later pane never inherits its throttle. Main thread.

#include <map>

#include "base/Date.h"
#include "base/UUID.h"

namespace vorlix {

class SurfaceAttentionActions {
 public:
  static SurfaceAttentionActions& shared();

  std::map<UUID, Date> lastNoticeAt;
};

}  // namespace vorlix
