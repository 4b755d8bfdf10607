#include "config/MessagePieces.h"

#include "base/Arena.h"

namespace nimbrel::config {

Result<void> appendDiagnostic(DiagnosticList& diagnostics, Diagnostic::Location location,
                              const MessagePieces& message) noexcept {
  return withFormatted(message, [&](std::string_view text) { return diagnostics.append({location, {}, text}); });
}

}  // namespace nimbrel::config
