#include <pthread.h>
#include <sched.h>

#include <cerrno>
#include <cstdlib>

#include "platform/log/Log.h"
#include "renderer/Thread.h"

namespace nimbrel::renderer {

QosClass qosClassFor(bool visible, bool focused) noexcept {
  if (!visible) return QosClass::utility;
  return focused ? QosClass::user_interactive : QosClass::user_initiated;
}

void setQosClass(QosClass qos) noexcept {
  // Linux has no classes: background work is batch-scheduled, the rest
  // ordinary. Both take priority 0, which any thread may ask for.
  const int policy = qos == QosClass::utility ? SCHED_BATCH : SCHED_OTHER;
  const sched_param param{.sched_priority = 0};
  const int result = pthread_setschedparam(pthread_self(), policy, &param);
  if (result == 0) return;
  if (result == EPERM || result == EACCES) {
    log(Level::warning, "renderer_thread", "error setting QoS class err={}", Error::ThreadIncompatible);
    return;
  }
  log(Level::error, "renderer_thread", "unexpected pthread_set_qos_class_self_np error");
  std::abort();
}

}  // namespace nimbrel::renderer
