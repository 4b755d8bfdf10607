/*
 * Keeps the installed poster as one plain pointer that it doesn't own; both functions assert the
 * main thread, so no lock guards it.
 */
#include "terminal/NotificationPoster.h"

#include "base/MainThread.h"

namespace vorlix {
namespace {

NotificationPoster* installed_poster = nullptr;

}  // namespace

NotificationPoster* NotificationPoster::installed() {
  assertMainThread("NotificationPoster::installed");
  return installed_poster;
}

void NotificationPoster::install(NotificationPoster* poster) {
  assertMainThread("NotificationPoster::install");
  installed_poster = poster;
}

}  // namespace vorlix
