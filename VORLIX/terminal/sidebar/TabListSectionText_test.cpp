/*
 * Checks the texts and styles given to the small sidebar views, using pins and archive entries
 * built in place. The expected strings are the English fallbacks, so the tests count on no
 * translation being active. Where a type has equality, whole values are compared, which also
 * covers the fields a test does not single out.
 */
#include "terminal/sidebar/TabListSectionText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlix {
namespace {

using Mode = TerminalSidebarViewModel::TabFilterMode;

TEST(TabListSectionText, TheFilterToggleSelectsTheSegmentOfItsMode) {
  // Goes through every mode the view model lists. The order and texts must stay the same in each,
  // and only the selected flags may move.
  for (const Mode mode : TerminalSidebarViewModel::allTabFilterModes) {
    const std::vector<TabFilterSegment> segments = TabFilterSegment::all(mode);
    ASSERT_EQ(segments.size(), 2U);
    EXPECT_EQ(segments[0].title, "Project");
    EXPECT_EQ(segments[0].mode, Mode::currentProject);
    EXPECT_EQ(segments[0].tooltip, "Show only tabs tagged with the current project");
    EXPECT_EQ(segments[1].title, "All");
    EXPECT_EQ(segments[1].mode, Mode::all);
    EXPECT_EQ(segments[1].tooltip, "Show every tab in this window");
    EXPECT_EQ(segments[0].selected, mode == Mode::currentProject);
    EXPECT_EQ(segments[1].selected, mode == Mode::all);
  }
}

TEST(TabListSectionText, TheBroadcastBarChangesItsFaceWithItsStateButNeverItsTooltip) {
  const BroadcastBarFace on = BroadcastBarFace::of(true);
  const BroadcastBarFace off = BroadcastBarFace::of(false);
  // The tooltip is compared with itself here, so this line checks the other fields. The next
  // comparison uses the same tooltip for the off state, which proves the two are equal, and the
  // last one fixes the actual wording.
  EXPECT_EQ(on, (BroadcastBarFace{.symbol = "antenna.radiowaves.left.and.right", .text = "Broadcasting to splits",
                                  .tooltip = on.tooltip, .fillOpacity = 0.25, .accent = true}));
  EXPECT_EQ(off, (BroadcastBarFace{.symbol = "antenna.radiowaves.left.and.right.slash", .text = "Broadcast input off",
                                   .tooltip = on.tooltip, .fillOpacity = 0.04, .accent = false}));
  EXPECT_EQ(on.tooltip, "Mirror keystrokes from the focused split into every other split in this window.");
}

TEST(TabListSectionText, OnlyTheFirstNinePinsHaveAShortcutHint) {
  std::vector<std::optional<std::string>> hints;
  // Eleven pins reach two past the limit, so both the last hint, Alt+9 at index 8, and the first
  // row without one are covered.
  for (std::size_t index = 0; index < 11; ++index) {
    hints.push_back(PinnedRowText::of({.id = UUID(), .displayName = "pin", .folderPath = {}, .titleOverride = {}},
                                      index)
                        .hint);
  }
  const std::vector<std::optional<std::string>> expected{"Alt+1", "Alt+2", "Alt+3", "Alt+4", "Alt+5",      "Alt+6",
                                                         "Alt+7", "Alt+8", "Alt+9", std::nullopt, std::nullopt};
  EXPECT_EQ(hints, expected);
}

TEST(TabListSectionText, TooltipsNameTheFolderWhenThereIsOne) {
  // The title override is set to "x" on purpose: title and tooltip must still come from the
  // display name.
  const PinnedRowText bare = PinnedRowText::of({.id = UUID(), .displayName = "api", .folderPath = {}, .titleOverride = "x"}, 0);
  EXPECT_EQ(bare.title, "api");
  EXPECT_EQ(bare.tooltip, "api");
  EXPECT_EQ(PinnedRowText::of({.id = UUID(), .displayName = "api", .folderPath = "/src/api", .titleOverride = {}}, 0)
                .tooltip,
            "/src/api");

  const ArchivedRowText plain = ArchivedRowText::of({.id = UUID(), .name = "build", .folderPath = {}, .archivedAt = {}});
  // The label has the entry's name where the marker stood, and the tooltip is the bare name
  // because there is no folder.
  EXPECT_EQ(plain, (ArchivedRowText{.title = "build", .tooltip = "build", .accessibilityLabel = "Archived tab: build",
                                    .accessibilityHint = "Restore this tab"}));
  EXPECT_EQ(ArchivedRowText::of({.id = UUID(), .name = "build", .folderPath = "/w/b", .archivedAt = {}}).tooltip,
            "build — /w/b");
}

TEST(TabListSectionText, SectionHeadersAreUpperCase) {
  // The source texts are "Pinned" and "Archived", so the capitals come from the shared header
  // helper and not from the strings themselves.
  EXPECT_EQ(TabListText::pinnedHeader(), "PINNED");
  EXPECT_EQ(TabListText::archivedHeader(), "ARCHIVED");
}

}  // namespace
}  // namespace vorlix
