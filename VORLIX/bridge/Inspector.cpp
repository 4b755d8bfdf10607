/*
 * Passes typed text to the core as a C string, so an embedded NUL cuts it short.
 */
#include "bridge/Inspector.h"

#include "base/MainThread.h"

namespace vorlix {

void Inspector::text(const std::string& text) const {
  assertMainThread("Inspector::text");
  nimbrel_inspector_text(inspector_, text.c_str());
}

}  // namespace vorlix
