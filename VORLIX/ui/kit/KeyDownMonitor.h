#pragma once

// The key-down monitor of the Qt application: one event filter on the
// application that hands each key press reaching a widget to a
// coordinator's handlers before the widget sees it.
//
//   KeyDownMonitor::registerHandler(Priority::customShortcuts, handler);
//
// A swallowed press never reaches the widget; a replaced one reaches it as
// the event the handlers gave back.

#include "base/KeyDownMonitorCoordinator.h"

namespace vorlix::ui {

class KeyDownMonitor {
 public:
  // Registers with the shared coordinator, whose monitor is this one.
  static void registerHandler(KeyDownMonitorCoordinator::Priority priority,
                              KeyDownMonitorCoordinator::Handler handler);

  // Makes the application's event filter the coordinator's monitor, put in
  // place at its first registration.
  static void attach(KeyDownMonitorCoordinator& coordinator);
};

}  // namespace vorlix::ui
