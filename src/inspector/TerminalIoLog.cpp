// The Terminal IO window: the recorded terminal I/O, newest first, with the
// recording's pause and filter, and the details of one selected event.

#include <imgui.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "inspector/EventLogs.h"
#include "inspector/ImguiInput.h"
#include "inspector/StyleView.h"
#include "inspector/TerminalTables.h"
#include "inspector/Widgets.h"
#include "terminal/TextForms.h"

namespace nimbrel::inspector {
namespace {

using Tag = ActionTagSet::Tag;

// The kinds the filter popup has a box for, three to a row.
constexpr std::array filter_tags{
    Tag::print,        Tag::execute,      Tag::csi_dispatch,  //
    Tag::esc_dispatch, Tag::osc_dispatch, Tag::dcs_hook,      //
    Tag::dcs_unhook,   Tag::apc_start,    Tag::apc_end,
};

// Room for a metadata name, its zero byte included.
constexpr std::size_t metadata_name_room = 256;

// Up the rows is to newer events, down to older ones.
enum class Step : std::uint8_t { newer, older };

// A key that ImGui's key table has no index for counts as not pressed. A held key counts again at
// ImGui's repeat rate, so holding one keeps stepping.
bool keyPressed(input::Key key) {
  const std::optional<std::size_t> index = imgui_input::keyIndex(key);
  return index && ImGui::IsKeyPressed(int(*index));
}

std::optional<Step> pressedStep() {
  if (keyPressed(input::Key::key_j) || keyPressed(input::Key::arrow_down)) return Step::older;
  if (keyPressed(input::Key::key_k) || keyPressed(input::Key::arrow_up)) return Step::newer;
  return std::nullopt;
}

// Events are numbered by their low 32 bits here, as the selection keeps them.
std::uint32_t selectionNumber(const VtEvent& event) { return std::uint32_t(event.seq); }

// The selection after a step: without one, the newest or the oldest event;
// with one, its neighbour, or the selection as it was when there is none.
std::optional<std::uint32_t> stepped(std::optional<std::uint32_t> selected, Step step, const VtEventRing& events) {
  // An empty log leaves the selection alone; without this return, `newest` below would wrap around
  // to a huge index.
  if (events.empty()) return selected;
  const std::size_t newest = events.size() - 1;
  // The ring holds the oldest event at 0. With events 1 to 3, a first step to older picks 3, the
  // top row, and a first step to newer picks 1, the bottom row.
  if (!selected) return selectionNumber(events[step == Step::older ? newest : 0]);
  // The neighbour is found by place, not by adding 1 to the number, since an excluded event can
  // leave a gap in the numbers. A selection that matches no event leaves the loop unchanged.
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (selectionNumber(events[i]) != *selected) continue;
    if (step == Step::older && i > 0) return selectionNumber(events[i - 1]);
    if (step == Step::newer && i < newest) return selectionNumber(events[i + 1]);
    break;
  }
  return selected;
}

// Runs before the rows are drawn, so the row stepped to shows its details in the same frame. A
// step asks for a scroll even when the selection stays put at an end of the log.
void selectWithKeys(Inspector& inspector, const VtEventRing& events) {
  if (!ImGui::IsWindowFocused(ImGuiFocusedFlags_ChildWindows)) return;
  const std::optional<Step> step = pressedStep();
  if (!step) return;
  inspector.vt_selected = stepped(inspector.vt_selected, *step, events);
  inspector.vt_scroll_pending = true;
  inspector.vt_scroll_allowed = true;
}

// Drawn from pointer and length, so the text needs no zero at its end and a percent sign in it is
// plain text.
void textCell(std::string_view text) { ImGui::TextUnformatted(text.data(), text.data() + text.size()); }

void eventDetails(Inspector& inspector, const VtEvent& event, const terminal::Palette& palette) {
  renderCursor(event.cursor);
  renderStyle(event.cursor.style, &palette);
  if (ImGui::BeginTable("details", 2)) {
    const terminal::ScrollingRegion& region = event.scrolling_region;
    widgets::textRow("Scroll Region", "T=%d B=%d L=%d R=%d", region.top, region.bottom, region.left, region.right);
    for (const VtEvent::Metadata& entry : event.metadata) {
      ImGui::TableNextRow();
      ImGui::TableSetColumnIndex(0);
      textCell(entry.key.size() < metadata_name_room ? entry.key : "<internal error>");
      ImGui::TableSetColumnIndex(1);
      textCell(entry.value);
    }
    ImGui::EndTable();
  }
  // The request is cleared by the row that answers it, so it waits until the selected event is
  // drawn. The scroll centres on the place reached here, after the details.
  if (inspector.vt_scroll_pending && inspector.vt_scroll_allowed) {
    ImGui::SetScrollHereY(0.5F);
    inspector.vt_scroll_pending = false;
  }
}

void eventRow(Inspector& inspector, VtEvent& event, const terminal::Palette& palette) {
  // Each row reuses the labels "##select" and "details"; the event's address keeps their IDs
  // apart.
  ImGui::PushID(&event);
  ImGui::TableNextRow();
  ImGui::TableSetColumnIndex(0);
  // While there is a selection it decides the flag of each row drawn, so a row left by a step
  // loses its mark here.
  if (inspector.vt_selected) event.selected = selectionNumber(event) == *inspector.vt_selected;
  const bool was_selected = event.selected;
  // Selectable flips the flag through the pointer, so a click on the selected row clears the
  // selection and a click on another row moves it there.
  if (ImGui::Selectable("##select", &event.selected, ImGuiSelectableFlags_SpanAllColumns) &&
      event.selected != was_selected) {
    inspector.vt_selected = event.selected ? std::optional(selectionNumber(event)) : std::nullopt;
    // A clicked row is in view already; this also holds back a scroll still waiting from a key
    // step.
    inspector.vt_scroll_allowed = false;
  }
  ImGui::SameLine();
  ImGui::Text("%llu", static_cast<unsigned long long>(event.seq));
  ImGui::TableSetColumnIndex(1);
  textCell(kindName(event.kind));
  ImGui::TableSetColumnIndex(2);
  textCell(event.text);
  if (event.selected) eventDetails(inspector, event, palette);
  ImGui::PopID();
}

// What the recorder leaves out from now on; the events it kept stay.
void filterPopup(Inspector::Locked& locked) {
  if (!ImGui::BeginPopupModal("Filter", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  ImGui::TextUnformatted("Changed filter settings will only affect future events.");
  ImGui::Separator();
  if (ImGui::BeginTable("table_filter_kind", 3)) {
    for (const Tag tag : filter_tags) {
      ImGui::TableNextColumn();
      // A box shows the reverse of the set: ticked means recorded, which is absence from
      // vt_excluded.
      bool recorded = !locked.vt_excluded.contains(tag);
      if (!ImGui::Checkbox(terminal::actionTagName(tag).data(), &recorded)) continue;
      if (recorded) {
        locked.vt_excluded.erase(tag);
      } else {
        locked.vt_excluded.insert(tag);
      }
    }
    ImGui::EndTable();
  }
  ImGui::Separator();
  ImGui::TextUnformatted(
      "Filter by string. Empty displays all, \"abc\" finds lines\n"
      "containing \"abc\", \"abc,xyz\" finds lines containing \"abc\"\n"
      "or \"xyz\", \"-abc\" excludes lines containing \"abc\".");
  locked.vt_filter.Draw("##filter_text");
  ImGui::Separator();
  if (ImGui::Button("Close")) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}

}  // namespace

// The caller's lock gives access to the locked state and has to be held until this returns, as the
// ring is read and changed through references into it.
void renderTerminalIo(Inspector& inspector, const terminal::Palette& palette,
                      const std::unique_lock<std::mutex>& held) {
  Inspector::Locked& locked = inspector.locked(held);
  VtEventRing& events = locked.vt_events;
  if (ImGui::Button(locked.vt_paused ? "Resume##pause_play" : "Pause##pause_play")) {
    locked.vt_paused = !locked.vt_paused;
  }
  ImGui::SameLine(0.0F, ImGui::GetStyle().ItemInnerSpacing.x);
  if (ImGui::Button("Filter")) ImGui::OpenPopup("Filter");
  if (events.empty()) {
    ImGui::TextUnformatted("Waiting for events...");
  } else {
    ImGui::SameLine();
    if (ImGui::Button("Clear")) {
      events.clear();
      locked.vt_next_seq = 1;
    }
  }
  ImGui::Separator();
  selectWithKeys(inspector, events);
  constexpr ImGuiTableFlags table_flags = ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg;
  if (ImGui::BeginTable("table_vt_events", 3, table_flags)) {
    ImGui::TableSetupColumn("Seq", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("Kind", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("Description", ImGuiTableColumnFlags_WidthStretch);
    for (std::size_t row = 0; row < events.size(); ++row) eventRow(inspector, events[events.size() - 1 - row], palette);
    ImGui::EndTable();
  }
  // Called outside the table, at the ID level where the button called OpenPopup; under another ID
  // the popup would not be found open.
  filterPopup(locked);
}

}  // namespace nimbrel::inspector
