/*
 * A press is judged by the time since the last refusal; repeats and releases follow whether their
 * key is in held_.
 */
#include "base/SheetKeyGate.h"

namespace vorlix {

bool SheetKeyGate::admits(const Key& key, Clock::time_point at) {
  if (!key.answers) return true;
  switch (key.stroke) {
    case Stroke::press:
      if (refusesPressAt(at)) {
        refused_at_ = at;
        // Forgets an earlier admitted press whose release never arrived.
        held_.erase(key.code);
        return false;
      }
      held_.insert(key.code);
      return true;
    case Stroke::repeat:
      return held_.contains(key.code);
    case Stroke::release:
      return held_.erase(key.code) > 0;
  }
  return false;
}

}  // namespace vorlix
