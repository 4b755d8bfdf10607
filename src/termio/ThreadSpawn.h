#pragma once

// The io threads start as every core thread does.

#include "platform/ThreadSpawn.h"

namespace nimbrel::termio {

using platform::nameThread;
using platform::spawnThread;
using platform::thread_guard_size;
using platform::thread_stack_size;

}  // namespace nimbrel::termio
