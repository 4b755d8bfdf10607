#pragma once

// What the quick terminal carries from one run to the next: its panes' split
// tree, the pane that had the focus and the frames it remembers per display.
//
//   {"internalState": {"focusedSurface": UUID text (absent when none),
//                      "surfaceTree": the split tree's coded form,
//                      "screenStateEntries": {UUID text: ENTRY, ...}}}
//   ENTRY  {"frame": [x, y, w, h], "screenSize": [w, h], "scale": number,
//           "lastSeen": ISO-8601 with a fraction of a second}
//
// Reading fails as a whole on a missing key or a value of the wrong type.
// The tree's panes are checked as records here and made into panes only
// when the quick terminal first shows.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "terminal/quick/QuickTerminalScreenStateCache.h"

namespace vorlix {

struct QuickTerminalRestorableState {
  std::optional<std::string> focusedSurface;
  // The split tree in its coded form, its leaves pane records.
  nlohmann::json surfaceTree;
  QuickTerminalScreenStateCache::Entries screenStateEntries;

  nlohmann::json encode() const;
  static std::optional<QuickTerminalRestorableState> decode(const nlohmann::json& coded);

  // Whether the tree holds a pane.
  bool hasPanes() const;

  friend bool operator==(const QuickTerminalRestorableState&, const QuickTerminalRestorableState&) = default;
};

// The restoration entry's form of a state: {"version": 1, "state": ...}.
// Writing logs the state; reading logs why it gives none: no version, a
// version below 1, or a state that does not decode.
void encodeTerminalRestorable(const QuickTerminalRestorableState& state, nlohmann::json& coder);
std::optional<QuickTerminalRestorableState> decodeTerminalRestorable(const nlohmann::json& coder);

}  // namespace vorlix
