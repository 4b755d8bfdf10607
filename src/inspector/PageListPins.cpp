// The tracked pins of the list: where each is, whether its row is dirty and
// what it stands for.

#include <imgui.h>

#include "inspector/PageListSections.h"
#include "inspector/Widgets.h"

namespace nimbrel::inspector::page_list {
namespace {

using terminal::PageList;
using terminal::Pin;
using terminal::point::Tag;

constexpr ImGuiTableFlags pin_table_flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH |
                                            ImGuiTableFlags_BordersOuterH | ImGuiTableFlags_BordersInnerV |
                                            ImGuiTableFlags_BordersOuterV | ImGuiTableFlags_SizingFixedFit;

// The first that applies of what the pin marks.
void stateCell(const PageList& list, const Pin& pin, const Pin& active_top, const Pin& viewport_top) {
  // Only the node, the row and column 0 are compared here, so a garbage pin at that place still
  // reads "active top", while a pin at column 1 of the same row falls through to the later cases.
  if (pin.node == active_top.node && pin.y == active_top.y && pin.x == 0) {
    ImGui::TextColored(widgets::color::green, "active top");
  } else if (pin.samePlace(viewport_top)) {
    ImGui::TextColored(widgets::color::blue, "viewport top");
  } else if (pin.garbage) {
    ImGui::TextColored(widgets::color::orange, "garbage");
  } else if (&pin == list.viewport_pin) {
    // The viewport pin is known by its address, not its place, so the pin must arrive by reference
    // all the way from the list; a copy would not match.
    ImGui::TextUnformatted("viewport pin");
  } else {
    ImGui::TextDisabled("tracked");
  }
}

void pinRow(const PageList& list, int index, const Pin& pin, const Pin& active_top, const Pin& viewport_top) {
  ImGui::TableNextRow();
  ImGui::TableSetColumnIndex(0);
  ImGui::Text("%d", index);
  ImGui::TableSetColumnIndex(1);
  if (pin.garbage) {
    ImGui::TextColored(widgets::color::orange, "(%d, %d)", int(pin.x), int(pin.y));
  } else {
    ImGui::Text("(%d, %d)", int(pin.x), int(pin.y));
  }
  ImGui::TableSetColumnIndex(2);
  // Finding the row walks the pages from the first. Only y is translated: y = 3 in a second page,
  // after a first page of 4 rows, shows as 7.
  if (const auto row = screenRow(list, pin)) {
    ImGui::Text("screen (%d, %d)", int(pin.x), int(*row));
  } else {
    ImGui::TextDisabled("screen (out of range)");
  }
  ImGui::TableSetColumnIndex(3);
  // A dirty page makes all pins in it dirty; otherwise the flag of the pin's own row decides.
  if (pin.node->page.dirty || pin.row().dirty()) {
    ImGui::TextColored(widgets::color::red, "dirty");
  } else {
    ImGui::TextDisabled("clean");
  }
  ImGui::TableSetColumnIndex(4);
  stateCell(list, pin, active_top, viewport_top);
}

}  // namespace

void renderTrackedPins(const PageList& list) {
  if (!ImGui::CollapsingHeader("Tracked Pins", ImGuiTreeNodeFlags_DefaultOpen)) return;
  if (!ImGui::BeginTable("tracked_pins", 5, pin_table_flags)) return;
  for (const char* column : {"Index", "Pin", "Context", "Dirty", "State"}) {
    ImGui::TableSetupColumn(column, ImGuiTableColumnFlags_WidthFixed);
  }
  ImGui::TableHeadersRow();
  // Both corners are worked out once for all rows. They are values of their own, so stateCell
  // compares them by place and not by address.
  const Pin active_top = list.topLeftPin(Tag::active);
  const Pin viewport_top = list.topLeftPin(Tag::viewport);
  int index = 0;
  forEachTrackedPin(list, [&](const Pin& pin) { pinRow(list, index++, pin, active_top, viewport_top); });
  ImGui::EndTable();
}

}  // namespace nimbrel::inspector::page_list
