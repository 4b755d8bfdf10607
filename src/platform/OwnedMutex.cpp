/*
 * Logs an error and aborts, in debug builds, when a thread is about to lock a mutex it is already
 * recorded as holding.
 */
#include "platform/OwnedMutex.h"

#include <cstdlib>

#include "platform/log/Log.h"

namespace nimbrel::platform {

#ifndef NDEBUG
void OwnedMutex::checkNotHeldHere() const {
  if (heldHere()) {
    log(Level::error, "mutex", "lock taken again on the thread that holds it");
    std::abort();
  }
}
#endif

}  // namespace nimbrel::platform
