#pragma once

// The fixed table the shortcut cheatsheet shows. It only informs: the
// shortcuts themselves are bound elsewhere, and nothing here is derived from
// them. Keys are written in this platform's key names.

#include <string>
#include <vector>

#include "base/UUID.h"

namespace vorlix {

struct KeybindingsCheatsheet {
  struct Entry {
    UUID id;
    std::string keys;
    std::string description;
  };
  struct Section {
    UUID id;
    std::string title;
    std::vector<Entry> entries;
  };

  // Built once on first use, in display order.
  static const std::vector<Section>& sections();
};

}  // namespace vorlix
