#pragma once

// What the small views around the tab rows say: the filter toggle's
// segments, the broadcast bar in each state, the pinned and archived rows,
// and the fixed texts of the sections and the placeholder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/sidebar/TerminalSidebarViewModel.h"
#include "terminal/tabs/ArchiveStore.h"
#include "terminal/tabs/TabPinStore.h"

namespace vorlix {

struct TabFilterSegment {
  TerminalSidebarViewModel::TabFilterMode mode;
  std::string title;
  std::string tooltip;
  bool selected = false;

  // "Project" then "All"; the one of `mode` selected.
  static std::vector<TabFilterSegment> all(TerminalSidebarViewModel::TabFilterMode mode);

  friend bool operator==(const TabFilterSegment&, const TabFilterSegment&) = default;
};

struct BroadcastBarFace {
  std::string symbol;
  std::string text;
  std::string tooltip;
  // On: the accent colour at this opacity and accent text; off: the primary
  // colour and secondary text.
  double fillOpacity = 0;
  bool accent = false;

  static BroadcastBarFace of(bool isOn);

  friend bool operator==(const BroadcastBarFace&, const BroadcastBarFace&) = default;
};

struct PinnedRowText {
  std::string title;
  // The shortcut that opens the pin; the first nine rows have one.
  std::optional<std::string> hint;
  std::string tooltip;

  // `index` is the pin's position in the section, from 0.
  static PinnedRowText of(const TabPinStore::PinEntry& pin, std::size_t index);

  friend bool operator==(const PinnedRowText&, const PinnedRowText&) = default;
};

struct ArchivedRowText {
  std::string title;
  std::string tooltip;
  std::string accessibilityLabel;
  std::string accessibilityHint;

  static ArchivedRowText of(const ArchivedTab& entry);

  friend bool operator==(const ArchivedRowText&, const ArchivedRowText&) = default;
};

struct TabListText {
  static std::string tabListAccessibilityLabel();
  static std::string pinnedHeader();
  static std::string unpin();
  static std::string archivedHeader();
  static std::string archivedAccessibilityLabel();
  static std::string removeFromArchive();
  static std::string restore();
  static std::string deleteEntry();
  static std::string placeholderMessage();
  static std::string placeholderNewTab();
};

}  // namespace vorlix
