/*
 * Keeps the process-wide pointer to the installed activity service, null until one is installed
 * and not owned here.
 */
#include "platform/ApplicationActivity.h"

namespace vorlix {
namespace {

ApplicationActivity* installed_activity = nullptr;

}  // namespace

ApplicationActivity* ApplicationActivity::installed() { return installed_activity; }

void ApplicationActivity::install(ApplicationActivity* activity) { installed_activity = activity; }

}  // namespace vorlix
