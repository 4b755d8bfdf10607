#pragma once

// The diagnostics of a configuration record in the order they were recorded,
// each with its formatted line, kept as zero-terminated texts for the
// embedding interface.

#include <cstddef>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "config/Diagnostic.h"

namespace nimbrel::config {

class DiagnosticList {
 public:
  // Everything the list keeps comes from `allocator` (the record's arena).
  explicit DiagnosticList(Allocator& allocator) noexcept : allocator_(&allocator) {}
  ~DiagnosticList();
  DiagnosticList(DiagnosticList&& other) noexcept;
  DiagnosticList& operator=(DiagnosticList&& other) noexcept;

  // Appends a copy of the diagnostic and its line. On OutOfMemory the list
  // is as it was.
  [[nodiscard]] Result<void> append(const Diagnostic& diagnostic) noexcept;

  std::size_t size() const noexcept { return diagnostics_.size(); }
  std::span<const Diagnostic> diagnostics() const noexcept { return diagnostics_.items(); }

  // The line of the diagnostic at `index`, zero-terminated; an empty text
  // when the index is not below the size.
  const char* text(std::size_t index) const noexcept;

 private:
  void release() noexcept;

  Allocator* allocator_;
  GrowableArray<Diagnostic> diagnostics_;
  GrowableArray<std::string_view> texts_;
};

}  // namespace nimbrel::config
