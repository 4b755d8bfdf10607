#pragma once

// A configured link as a surface uses it: the pattern compiled, when the
// match is highlighted, and what a click on it does.

#include <cstdint>

#include "base/OniRegex.h"
#include "input/Mods.h"

namespace nimbrel::surface {

enum class LinkAction : std::uint32_t {
  open,  // with the system's opener
};

struct LinkHighlight {
  input::Mods mods;
  // Highlighted only while exactly these modifiers are held.
  bool requires_mods = false;
};

struct Link {
  oni::Regex regex;
  LinkHighlight highlight;
  LinkAction action = LinkAction::open;
};

}  // namespace nimbrel::surface
