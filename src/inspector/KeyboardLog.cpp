// The Keyboard window: the key events the surface handled, newest first.

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "inspector/EventLogs.h"
#include "inspector/KeyEventText.h"
#include "inspector/Widgets.h"

namespace nimbrel::inspector {
namespace {

// How one key action looks in the table. The text colour is an ImVec4 for PushStyleColor, while
// the row tint is a packed ImU32 for TableSetBgColor.
struct KeyActionLook {
  const char* name;
  ImVec4 text;
  ImU32 row;
};
// By input::KeyAction.
const std::array<KeyActionLook, 3> key_action_looks{{
    {"release", {0.6F, 0.6F, 1.0F, 1.0F}, IM_COL32(90, 90, 106, 26)},
    {"press", {0.4F, 1.0F, 0.4F, 1.0F}, IM_COL32(74, 111, 74, 26)},
    {"repeat", {1.0F, 1.0F, 0.4F, 1.0F}, IM_COL32(111, 90, 74, 26)},
}};
const ImVec4 composing_color{1.0F, 0.6F, 0.0F, 1.0F};
// White at about a tenth of full opacity (26 of 255). It goes into RowBg1, which ImGui draws over
// RowBg0, so the action's tint still shows through on the hovered row.
constexpr ImU32 hovered_row_color = IM_COL32(255, 255, 255, 26);

struct KeyColumn {
  const char* label;
  ImGuiTableColumnFlags flags;
  float width;
};
// The order here must match the column indexes that keyRow passes to TableSetColumnIndex. The two
// stretching columns share whatever width the fixed ones leave.
constexpr std::array<KeyColumn, 6> key_columns{{
    {"Action", ImGuiTableColumnFlags_WidthFixed, 80.0F},
    {"Key", ImGuiTableColumnFlags_WidthFixed, 160.0F},
    {"Mods", ImGuiTableColumnFlags_WidthFixed, 150.0F},
    {"UTF-8", ImGuiTableColumnFlags_WidthFixed, 80.0F},
    {"PTY Encoding", ImGuiTableColumnFlags_WidthStretch, 0.0F},
    {"Binding", ImGuiTableColumnFlags_WidthStretch, 0.0F},
}};
// ScrollY gives the rows a scrolling child window, without which the frozen header row in
// renderKeyboard would have no effect.
constexpr ImGuiTableFlags key_table_flags = ImGuiTableFlags_Resizable | ImGuiTableFlags_Borders |
                                            ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_ScrollY;

void coloredText(const ImVec4& color, std::string_view text) {
  ImGui::PushStyleColor(ImGuiCol_Text, color);
  // Passing the end pointer means the text needs no closing NUL, and a % in it is drawn as it is.
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopStyleColor();
}

// An empty column value shows as a disabled "-".
void textOrDash(std::string_view text) {
  if (text.empty()) {
    ImGui::TextDisabled("-");
  } else {
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
  }
}

// The name falls back in steps: the key's own name, then the text it produced, then
// "unidentified". An unidentified key that typed "x" is listed as x.
void keyCell(const input::KeyEvent& event) {
  std::string_view name = "unidentified";
  if (event.key != input::Key::unidentified) {
    name = input::enumName(event.key);
  } else if (!event.text.empty()) {
    name = event.text;
  }
  coloredText(keyColor(event.key), name);
  if (!event.composing) return;
  ImGui::SameLine();
  coloredText(composing_color, "*");
  // IsItemHovered asks about the last item, so the tooltip belongs to the star and not to the
  // key's name.
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Composing (dead key)");
}

// A button per set modifier, one tooltip over all of them; other bits, such
// as the lock keys, show nothing.
void modsCell(input::Mods mods) {
  if (mods.bits == 0) {
    ImGui::TextDisabled("-");
    return;
  }
  // With caps lock alone the bits are not 0 but no button would follow, so the cell stays blank
  // instead of showing the dash.
  if (input::bindingMods(mods).bits == 0) return;
  // The group turns the buttons into one item, which is what beginItemTooltip then tests for
  // hovering.
  ImGui::BeginGroup();
  bool first = true;
  for (const ModifierLabel& label : modifier_labels) {
    if (!mods.has(label.bit)) continue;
    if (!first) ImGui::SameLine();
    ImGui::SmallButton(label.letter);
    first = false;
  }
  ImGui::EndGroup();
  if (!widgets::beginItemTooltip()) return;
  ImGui::TextUnformatted(modifierNames(mods).c_str());
  ImGui::EndTooltip();
}

// Called after the row's last cell, whose content sets how far down the row
// reaches.
void markHoveredRow() {
  const ImGuiTable& table = *ImGui::GetCurrentTable();
  const float top = table.RowPosY1;
  // ImGui adds a cell's height to RowPosY2 when the cell ends, and the last cell is still open
  // here, so its content's lower edge is taken into account by hand.
  const float bottom = std::max(table.RowPosY2, ImGui::GetCurrentWindow()->DC.CursorMaxPos.y + table.CellPaddingY);
  const float y = ImGui::GetIO().MousePos.y;
  // The bottom edge is excluded, so a pointer on the border between two rows marks just the lower
  // one.
  if (y >= top && y < bottom) ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg1, hovered_row_color);
}

void keyRow(const termio::KeyEventRecord& record) {
  const input::KeyEvent& event = record.event();
  // The array access is unchecked: the values of input::KeyAction must stay 0 to 2, in the order
  // of key_action_looks.
  const KeyActionLook& look = key_action_looks[std::size_t(event.action)];
  // Modifier buttons in different rows carry the same letters; the record's address keeps their
  // ImGui ids apart.
  ImGui::PushID(&record);
  ImGui::TableNextRow();
  ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg0, look.row);
  ImGui::TableSetColumnIndex(0);
  coloredText(look.text, look.name);
  ImGui::TableSetColumnIndex(1);
  keyCell(event);
  ImGui::TableSetColumnIndex(2);
  modsCell(event.mods);
  ImGui::TableSetColumnIndex(3);
  textOrDash(codepointsText(event.text).view());
  ImGui::TableSetColumnIndex(4);
  textOrDash(ptyBytesText(record.pty_bytes ? record.pty_bytes->view() : std::string_view()).view());
  ImGui::TableSetColumnIndex(5);
  textOrDash(bindingText(record.actions()).view());
  markHoveredRow();
  ImGui::PopID();
}

}  // namespace

void renderKeyboard(Inspector& inspector) {
  KeyEventRing& events = inspector.key_events;
  if (events.size() == 0) {
    ImGui::TextUnformatted("No recorded key events. Press a key with the terminal focused to record it.");
    return;
  }
  // Clearing takes effect in the middle of the frame: the table below is still drawn, with its
  // header and no rows.
  if (ImGui::Button("Clear")) events.clear();
  ImGui::Separator();
  if (!ImGui::BeginTable("table_key_events", int(key_columns.size()), key_table_flags)) return;
  ImGui::TableSetupScrollFreeze(0, 1);
  for (const KeyColumn& column : key_columns) ImGui::TableSetupColumn(column.label, column.flags, column.width);
  ImGui::TableHeadersRow();
  // Counts back from the last event: with 3 events the indexes are 2, 1, 0.
  for (std::size_t row = 0; row < events.size(); ++row) keyRow(events[events.size() - 1 - row]);
  ImGui::EndTable();
}

}  // namespace nimbrel::inspector
