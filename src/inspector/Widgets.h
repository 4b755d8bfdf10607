#pragma once

// The small widgets every inspector window draws with, kept apart from the
// views so that what this Dear ImGui release lacks is made up for in one
// place: a label over a separator, an item tooltip shown after a short hover
// delay, the disabled "(?)" marker whose tooltip holds a help text, the
// three-column label, help and value table, the rows of two-column label
// tables, and colour fields that show a colour without changing it.

#include <imgui.h>

#include "terminal/Cell.h"

namespace nimbrel::inspector::widgets {

// The colours text is drawn in to mark a state.
namespace color {
inline const ImVec4 green{0.4F, 0.9F, 0.4F, 1.0F};
inline const ImVec4 blue{0.4F, 0.8F, 1.0F, 1.0F};
inline const ImVec4 red{1.0F, 0.4F, 0.4F, 1.0F};
inline const ImVec4 orange{1.0F, 0.5F, 0.3F, 1.0F};
}  // namespace color

// How long the pointer rests on an item before its tooltip shows, in seconds.
inline constexpr float tooltip_delay = 0.15F;

// The label, then a horizontal separator across the window.
void separatorText(const char* label);

// Whether the pointer has rested on the last item for the tooltip delay; the
// tooltip is then begun and the caller draws into it and calls
// ImGui::EndTooltip().
[[nodiscard]] bool beginItemTooltip();

// "(?)" as disabled text, with `help` in its tooltip, wrapped at 35 times the
// font size.
void helpMarker(const char* help);

// Row backgrounds, inner vertical borders and fitted columns.
inline constexpr ImGuiTableFlags info_table_flags =
    ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_SizingFixedFit;

// Begins a table of three columns, label, help marker and value, without a
// header row. When it returns true, rows follow and then ImGui::EndTable().
[[nodiscard]] bool beginInfoTable(const char* id);
// A row of such a table, the value formatted like ImGui::Text.
void infoRow(const char* label, const char* help, const char* format, ...) IM_FMTARGS(3);
// Starts such a row with its label and help marker; the value column is
// then current.
void infoLabel(const char* label, const char* help);

// Starts a row of a two-column table: the label followed by its help marker
// in the first column; the second column is then current for the value.
void labelRow(const char* label, const char* help);
// Starts a row of a two-column table with a plain label; the second column
// is then current for the value.
void textLabel(const char* label);
// Such a row with its value formatted like ImGui::Text.
void textRow(const char* label, const char* format, ...) IM_FMTARGS(2);

// A colour editor of a copy of `rgb`: whatever is edited is dropped.
void colorEdit(const char* label, terminal::Rgb rgb, ImGuiColorEditFlags flags = 0);

}  // namespace nimbrel::inspector::widgets
