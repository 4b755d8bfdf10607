#pragma once

// A message made of pieces written one after the other, for composing a
// diagnostic or log text with copyFormatted.

#include <initializer_list>
#include <string_view>

#include "base/Error.h"
#include "base/Writer.h"
#include "config/Diagnostic.h"
#include "config/DiagnosticList.h"

namespace nimbrel::config {

struct MessagePieces {
  std::initializer_list<std::string_view> pieces;

  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept {
    for (const std::string_view piece : pieces) TRY(out.write(piece));
    return {};
  }
};

// Adds a diagnostic without key whose message the pieces make; the list
// keeps its own copy. OutOfMemory.
[[nodiscard]] Result<void> appendDiagnostic(DiagnosticList& diagnostics, Diagnostic::Location location,
                                            const MessagePieces& message) noexcept;

}  // namespace nimbrel::config
