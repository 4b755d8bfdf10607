// The scrollbar strip, which scrolls the viewport when dragged, and the
// corners of the list's four coordinate regions.

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "inspector/PageListSections.h"
#include "inspector/Widgets.h"

namespace nimbrel::inspector::page_list {
namespace {

using terminal::PageList;
using terminal::point::Tag;

// In rows: all that can be scrolled, where the viewport's top is, and how
// many rows it shows.
struct ScrollState {
  std::uint64_t total = 0;
  std::uint64_t offset = 0;
  std::uint64_t len = 0;
};

// A pinned viewport's offset is cached in the list once worked out.
std::uint64_t pinnedOffset(PageList& list) {
  // The cached offset is used as it is, even when the pin has since moved; nothing here clears it,
  // so code that moves the pin has to.
  if (!list.viewport_pin_row_offset) {
    const terminal::Pin& pin = *list.viewport_pin;
    // When the pin's page is not in the list there is no count of rows before it, and the row
    // within its page stands in.
    list.viewport_pin_row_offset = screenRow(list, pin).value_or(pin.y);
  }
  return *list.viewport_pin_row_offset;
}

ScrollState scrollState(PageList& list) {
  // With a maximum size of 0 the strip shows no scrollback, whatever the viewport mode and even if
  // the list still holds history rows: 5 active rows among 25 give total 5, offset 0 and length 5.
  if (list.explicit_max_size == 0) return {.total = list.rows, .offset = 0, .len = list.rows};
  ScrollState state{.total = list.total_rows, .len = list.rows};
  switch (list.viewport) {
    case PageList::Viewport::active:
      // The subtraction is unsigned and relies on the total including the active rows: 400 rows
      // with 20 active give offset 380.
      state.offset = list.total_rows - list.rows;
      break;
    case PageList::Viewport::top:
      state.offset = 0;
      break;
    case PageList::Viewport::pin:
      state.offset = pinnedOffset(list);
      break;
  }
  return state;
}

// Draws the strip with its thumb; returns the rows a drag of it asks to
// scroll by this frame.
std::int64_t scrollbarStrip(const ScrollState& state) {
  const float width = ImGui::GetContentRegionAvail().x;
  const float height = ImGui::GetFrameHeight();
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const float total = float(state.total);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled(origin, {origin.x + width, origin.y + height}, ImGui::GetColorU32(ImGuiCol_ScrollbarBg));
  // The division needs a total above 0, which renderScrollbar checks before it calls this.
  const float thumb_x = origin.x + float(state.offset) / total * width;
  // The minimum keeps the thumb visible in a long list. Since its left edge is not moved to make
  // up for it, a widened thumb can reach past the end of the strip: 5 of 5005 rows over 2000
  // pixels is about 2 pixels, drawn as 4.
  const float thumb_width = std::max(float(state.len) / total * width, 4.0F);
  draw->AddRectFilled({thumb_x, origin.y}, {thumb_x + thumb_width, origin.y + height},
                      ImGui::GetColorU32(ImGuiCol_ScrollbarGrab));
  // The rectangles above are only paint. This button takes up their space in the layout and is the
  // item that the drag and the tooltip below ask about.
  ImGui::InvisibleButton("scrollbar_drag", {width, height});

  std::int64_t delta = 0;
  // The button stays active while the mouse is held, even when the pointer leaves the strip.
  if (ImGui::IsItemActive()) {
    // A threshold of 0 reports the first pixel of movement; the default would hold back small
    // drags.
    const float dx = ImGui::GetMouseDragDelta(ImGuiMouseButton_Left, 0.0F).x;
    if (dx != 0.0F) {
      // Measured from here next frame; a part of a row is dropped.
      ImGui::ResetMouseDragDelta(ImGuiMouseButton_Left);
      // The cast cuts towards zero in both directions: in a list of 100 rows, a drag left by 3.5
      // hundredths of the width gives -3, which scrolls up three rows.
      delta = std::int64_t(dx / width * total);
    }
  }
  if (widgets::beginItemTooltip()) {
    ImGui::Text("offset=%d len=%d total=%d", int(state.offset), int(state.len), int(state.total));
    ImGui::EndTooltip();
  }
  return delta;
}

void renderScrollbar(PageList& list) {
  widgets::separatorText("Scrollbar");
  // The state is taken before the drag is applied, so the strip and the table below show the old
  // offset in the frame that scrolls, and the new one in the next.
  const ScrollState state = scrollState(list);
  if (state.total > 0) {
    if (const std::int64_t delta = scrollbarStrip(state); delta != 0) {
      list.scroll(terminal::scroll::DeltaRow{delta});
    }
  }
  if (!widgets::beginInfoTable("scrollbar_info")) return;
  widgets::infoRow("Total", "Total number of scrollable rows including scrollback and active area.", "%d",
                   int(state.total));
  widgets::infoRow("Offset", "Current scroll position as row offset from the top of scrollback.", "%d",
                   int(state.offset));
  widgets::infoRow("Length", "Number of rows visible in the viewport.", "%d", int(state.len));
  ImGui::EndTable();
}

struct Region {
  const char* name;
  const char* help;
  Tag tag;
};

constexpr std::array regions{
    Region{"active",
           "The active area where a running program can jump the cursor and make changes. This is the 'editable' "
           "part of the screen. Bottom-right includes the full height of the screen, including rows that may not "
           "be written yet.",
           Tag::active},
    Region{"viewport",
           "The visible viewport. If the user has scrolled, top-left changes. Bottom-right is the last written row "
           "from the top-left.",
           Tag::viewport},
    Region{"screen",
           "Top-left is the furthest back in scrollback history. Bottom-right is the last written row. Unlike "
           "'active', this only contains written rows.",
           Tag::screen},
    Region{"history",
           "Same top-left as 'screen' but bottom-right is the line just before the top of 'active'. Contains only "
           "the scrollback history.",
           Tag::history},
};

// The pin as a point of the region, or "(n/a)".
void pointCell(const PageList& list, Tag tag, const terminal::Pin& pin) {
  // The coordinates are relative to the region: the active area's top-left is (0, 0) in "active"
  // however much history lies above it.
  if (const auto point = list.pointFromPin(tag, pin)) {
    ImGui::Text("(%d, %d)", int(point->x), int(point->y));
  } else {
    ImGui::TextDisabled("(n/a)");
  }
}

void renderRegions(const PageList& list) {
  widgets::separatorText("Regions");
  if (!ImGui::BeginTable("pagelist_regions", 4, widgets::info_table_flags)) return;
  ImGui::TableSetupColumn("Region", ImGuiTableColumnFlags_WidthFixed);
  ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed);
  ImGui::TableSetupColumn("Top-Left", ImGuiTableColumnFlags_WidthFixed);
  ImGui::TableSetupColumn("Bottom-Right", ImGuiTableColumnFlags_WidthStretch);
  ImGui::TableHeadersRow();
  for (const Region& region : regions) {
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::Text("%s", region.name);
    ImGui::TableSetColumnIndex(1);
    widgets::helpMarker(region.help);
    ImGui::TableSetColumnIndex(2);
    pointCell(list, region.tag, list.topLeftPin(region.tag));
    ImGui::TableSetColumnIndex(3);
    // A region can have no last row, as history has none while nothing has scrolled off. Its
    // top-left cell is still filled.
    if (const auto bottom_right = list.bottomRightPin(region.tag)) {
      pointCell(list, region.tag, *bottom_right);
    } else {
      ImGui::TextDisabled("(empty)");
    }
  }
  ImGui::EndTable();
}

}  // namespace

void renderScrollbarAndRegions(PageList& list) {
  if (!ImGui::CollapsingHeader("Scrollbar & Regions", ImGuiTreeNodeFlags_DefaultOpen)) return;
  // The scrollbar goes first, so a drag in this frame is already applied when the regions' corners
  // are read.
  renderScrollbar(list);
  renderRegions(list);
}

}  // namespace nimbrel::inspector::page_list
