/*
 * Gives refusal texts their clause about the host; a value that matches no enumerator falls past
 * the switch and reads as the macOS app.
 */
#include "agent/core/ToolPlatform.h"

namespace vorlix {

std::string_view hostKindDescription(HostKind kind) {
  switch (kind) {
    case HostKind::macOSApp: return "this session runs the macOS app";
    case HostKind::headlessDaemon: return "this session runs on a headless host";
    case HostKind::gtkApp: return "this session runs the GTK app on Linux or Windows";
  }
  return "this session runs the macOS app";
}

}  // namespace vorlix
