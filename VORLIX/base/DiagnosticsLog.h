#pragma once

// The application's record of problems worth a look later, and the
// optional upload of error reports. Both are seams: until the diagnostics
// store exists the log drops its entries, and reports are off.

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "base/Date.h"

namespace vorlix {

enum class DiagnosticArea : std::uint8_t { persistence };

// "bytes_attempted" = 1024, "store" = "scrollback".
using DiagnosticFields = std::map<std::string, std::variant<std::string, std::int64_t>>;

struct DiagnosticEntry {
  DiagnosticArea area = DiagnosticArea::persistence;
  std::string kind;
  std::string message;
  DiagnosticFields fields;
  // Entries with the same key count as one problem.
  std::string coalesceOn;

  friend bool operator==(const DiagnosticEntry&, const DiagnosticEntry&) = default;
};

class DiagnosticsLog {
 public:
  virtual ~DiagnosticsLog() = default;
  // Fire and forget: never fails its caller. Any thread.
  virtual void record(DiagnosticEntry entry) = 0;

  static DiagnosticsLog& shared();
};

class ErrorUplink {
 public:
  struct Draft {
    DiagnosticEntry entry;
    Date date;

    friend bool operator==(const Draft&, const Draft&) = default;
  };

  virtual ~ErrorUplink() = default;
  virtual bool isEnabled() const = 0;
  // Queues the draft for upload and returns at once. Any thread.
  virtual void add(Draft draft) = 0;

  static ErrorUplink& shared();
};

}  // namespace vorlix
