/*
 * Builds the strings and simple style values for the views around the tab rows, each from the
 * value passed in and with no state kept. User-facing text goes through localizedText with an
 * English fallback, except the segment titles and the names taken from pins and archive entries.
 * The views receive finished values, so choices such as tooltip fallbacks are made here.
 */
#include "terminal/sidebar/TabListSectionText.h"

#include <utility>

#include <fmt/format.h>

#include "base/LocalizedText.h"
#include "terminal/sidebar/SidebarSectionText.h"

namespace vorlix {
namespace {

using Mode = TerminalSidebarViewModel::TabFilterMode;

// Only nine digits have a shortcut.
constexpr std::size_t hintedPins = 9;

// The English sentence serves as both lookup key and fallback, so rewording it also changes the
// key its translations are found under.
std::string english(std::string_view text) { return localizedText(text, text); }

}  // namespace

std::vector<TabFilterSegment> TabFilterSegment::all(Mode mode) {
  // The segment titles are shown verbatim, never translated.
  return {
      {.mode = Mode::currentProject, .title = "Project",
       .tooltip = english("Show only tabs tagged with the current project"), .selected = mode == Mode::currentProject},
      {.mode = Mode::all, .title = "All", .tooltip = english("Show every tab in this window"),
       .selected = mode == Mode::all},
  };
}

BroadcastBarFace BroadcastBarFace::of(bool isOn) {
  // Built once for both states, so switching the bar cannot change its tooltip.
  std::string tooltip = english("Mirror keystrokes from the focused split into every other split in this window.");
  if (isOn) {
    return {.symbol = "antenna.radiowaves.left.and.right", .text = english("Broadcasting to splits"),
            .tooltip = std::move(tooltip), .fillOpacity = 0.25, .accent = true};
  }
  return {.symbol = "antenna.radiowaves.left.and.right.slash", .text = english("Broadcast input off"),
          .tooltip = std::move(tooltip), .fillOpacity = 0.04, .accent = false};
}

PinnedRowText PinnedRowText::of(const TabPinStore::PinEntry& pin, std::size_t index) {
  std::optional<std::string> hint;
  // The index starts at 0 and the digit at 1: index 8 gives Alt+9, and index 9 has no hint.
  if (index < hintedPins) hint = fmt::format("Alt+{}", index + 1);
  return {.title = pin.displayName, .hint = std::move(hint), .tooltip = pin.folderPath.value_or(pin.displayName)};
}

ArchivedRowText ArchivedRowText::of(const ArchivedTab& entry) {
  // With a folder the tooltip reads "build — /w/b"; without one it is the name alone, with no
  // trailing dash.
  std::string tooltip = entry.folderPath ? entry.name + " — " + *entry.folderPath : entry.name;
  std::string label = localizedText("a11y.archive.row", "Archived tab: %@");
  // The name is put in place of the first marker, wherever a translation has it. A translation
  // without the marker is used unchanged, and then the label lacks the name.
  if (const std::size_t slot = label.find("%@"); slot != std::string::npos) label.replace(slot, 2, entry.name);
  return {.title = entry.name, .tooltip = std::move(tooltip), .accessibilityLabel = std::move(label),
          .accessibilityHint = localizedText("a11y.archive.row.hint", "Restore this tab")};
}

std::string TabListText::tabListAccessibilityLabel() {
  return localizedText("a11y.sidebar.tabList", "Tabs in this window");
}
std::string TabListText::pinnedHeader() { return sectionHeaderTitle(english("Pinned")); }
std::string TabListText::unpin() { return english("Unpin"); }
std::string TabListText::archivedHeader() {
  // This lookup uses a key separate from its English text, unlike the pinned header, whose text is
  // its own key.
  return sectionHeaderTitle(localizedText("sidebar.archive.section", "Archived"));
}
std::string TabListText::archivedAccessibilityLabel() {
  return localizedText("a11y.sidebar.archive", "Archived tabs");
}
std::string TabListText::removeFromArchive() {
  return localizedText("sidebar.archive.removeHelp", "Remove from Archive");
}
std::string TabListText::restore() { return localizedText("sidebar.archive.restore", "Restore"); }
std::string TabListText::deleteEntry() { return localizedText("sidebar.archive.delete", "Delete"); }
std::string TabListText::placeholderMessage() { return english("No tabs in this project"); }
std::string TabListText::placeholderNewTab() { return english("New Tab"); }

}  // namespace vorlix
