#pragma once

// The links matched in the terminal's text: a pattern, opened with the
// system's opener on click and underlined while the pointer hovers over a
// match with the modifiers held.

#include <string_view>

#include "base/ArenaArray.h"
#include "input/Mods.h"

namespace nimbrel::config {

struct Link {
  // In the regular-expression library's syntax.
  std::string_view regex;
  // Shown while the pointer hovers with these held.
  input::Mods highlight_mods;

  friend bool operator==(const Link&, const Link&) = default;
};

struct RepeatableLink {
  ArenaArray<Link> links;

  friend bool operator==(const RepeatableLink&, const RepeatableLink&) = default;
};

// The link every record starts with: web addresses and file paths.
extern const Link builtin_url_link;

}  // namespace nimbrel::config
