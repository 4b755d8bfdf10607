#include "config/MessagePieces.h"

#include "config/Arena.h"

namespace nimbrel::config {

Result<void> appendDiagnostic(DiagnosticList& diagnostics, Diagnostic::Location location,
                              const MessagePieces& message) noexcept {
  Allocator& scratch = heapAllocator();
  const std::string_view text = TRY(copyFormatted(scratch, message));
  const Result<void> appended = diagnostics.append(Diagnostic{location, {}, text});
  scratch.free(const_cast<char*>(text.data()), text.size() + 1, 1);
  return appended;
}

}  // namespace nimbrel::config
