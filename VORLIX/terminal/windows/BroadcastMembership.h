#pragma once

// Which terminal windows send their typing to all their panes at once, as
// the window controllers reach it: the broadcast input controller installs
// itself here. With none installed no window broadcasts.

#include <vector>

#include "base/Signal.h"

namespace vorlix {

class BaseTerminalController;

class BroadcastMembership {
 public:
  virtual ~BroadcastMembership() = default;

  virtual bool isBroadcasting(const BaseTerminalController& controller) const = 0;
  // The live controllers of the set.
  virtual std::vector<BaseTerminalController*> controllers() const = 0;
  virtual void setBroadcasting(BaseTerminalController& controller, bool on) = 0;
  // Takes the controller out of the set and publishes the set again.
  virtual void remove(const BaseTerminalController& controller) = 0;

  // After every change of the set.
  Signal<> changed;

  // The installed membership, or none.
  static BroadcastMembership* installed();
  // None removes it. The caller keeps it alive while installed.
  static void install(BroadcastMembership* membership);
};

}  // namespace vorlix
