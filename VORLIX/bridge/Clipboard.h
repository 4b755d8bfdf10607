#pragma once

// Why the core reads or writes a clipboard, and what it writes.

#include <cstdint>
#include <optional>
#include <string>

namespace vorlix {

enum class ClipboardKind : std::uint8_t { standard, selection };

struct ClipboardRequest {
  enum class Kind : std::uint8_t { paste, osc_52_read, osc_52_write };

  Kind kind = Kind::paste;
  // The clipboard an osc_52_write goes to; none for the other kinds and for
  // a clipboard the desktop does not have.
  std::optional<ClipboardKind> target;

  friend bool operator==(const ClipboardRequest&, const ClipboardRequest&) = default;
};

struct ClipboardContent {
  std::string mime;
  std::string data;

  friend bool operator==(const ClipboardContent&, const ClipboardContent&) = default;
};

}  // namespace vorlix
