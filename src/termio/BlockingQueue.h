#pragma once

// The mailboxes' queue; it lives with the platform's thread tools so that
// the font system's release thread shares it.

#include "platform/BlockingQueue.h"

namespace nimbrel::termio {

using platform::BlockingQueue;
using platform::Message;
using platform::PushMode;

}  // namespace nimbrel::termio
