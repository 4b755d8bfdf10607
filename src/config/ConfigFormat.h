#pragma once

// A configuration record written back as configuration file text, one entry
// line "key = value" per value, which loading reads as the same values:
// what show-config prints.

#include "base/Error.h"
#include "base/Writer.h"
#include "config/Config.h"

namespace nimbrel::config {

// Writes every entry line of the key: an unset optional value and an empty
// list as one entry without a value, a list one line per element, the
// palette 256 lines, the key bindings after a "clear" entry.
// "quick-terminal-size" without a size and "link" write no line. Every
// value is written whole, whatever its length. The writer's error stops it,
// which may leave part of a line.
[[nodiscard]] Result<void> formatKey(const Config& config, Key key, input::Writer& out) noexcept;

// Every key's entry lines, in key order; the first error stops.
[[nodiscard]] Result<void> formatConfig(const Config& config, input::Writer& out) noexcept;

struct FormatAllRequest {
  Allocator& allocator;  // for the default record that `changes_only` compares with
  const Config& config;
  bool docs = false;          // each key's text as "# " lines before its entries
  bool changes_only = false;  // only the keys whose value differs from the default
};

// The whole record as file text, keys in key order. With docs, a key that
// has its own text gets it as comment lines, then its entries, then an empty
// line; the others, written right below the key whose text covers them, get
// their entries alone. With changes_only, an unchanged key writes nothing.
// OutOfMemory, before any byte, when the default record cannot be built;
// the writer's error stops it, after what was already written.
[[nodiscard]] Result<void> formatAll(const FormatAllRequest& request, input::Writer& out) noexcept;

}  // namespace nimbrel::config
