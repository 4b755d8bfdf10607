// The Terminal window's sections and the cursor view. Each draws a table of
// copies: a checkbox or colour field here shows a value and changes nothing.

#include "inspector/TerminalTables.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "inspector/Widgets.h"

namespace nimbrel::inspector {
namespace {

using terminal::MouseEvents;
using terminal::MouseFormat;
using terminal::MouseShape;
using terminal::MouseShiftCapture;

// Indexed by the enumerator's value, so the names have to stand in the order of the enumeration.
constexpr std::array<const char*, 5> mouse_event_names{"none", "x10", "normal", "button", "any"};
// Catches an enumerator added before the last one without a name here, but not two names swapped,
// nor an enumerator added after `any`.
static_assert(std::size_t(MouseEvents::any) + 1 == mouse_event_names.size());

constexpr std::array<const char*, 5> mouse_format_names{"x10", "utf8", "sgr", "urxvt", "sgr_pixels"};
static_assert(std::size_t(MouseFormat::sgr_pixels) + 1 == mouse_format_names.size());

constexpr std::array<const char*, 34> mouse_shape_names{
    "default",     "context_menu", "help",          "pointer",     "progress",   "wait",       "cell",
    "crosshair",   "text",         "vertical_text", "alias",       "copy",       "move",       "no_drop",
    "not_allowed", "grab",         "grabbing",      "all_scroll",  "col_resize", "row_resize", "n_resize",
    "e_resize",    "s_resize",     "w_resize",      "ne_resize",   "nw_resize",  "se_resize",  "sw_resize",
    "ew_resize",   "ns_resize",    "nesw_resize",   "nwse_resize", "zoom_in",    "zoom_out",
};
static_assert(std::size_t(MouseShape::zoom_out) + 1 == mouse_shape_names.size());

// A name of `names` for an enumerator, "" for a value beyond them.
template <std::size_t N, class Enum>
const char* nameOf(const std::array<const char*, N>& names, Enum value) {
  // An index past the end gives an empty string, which ImGui can draw, where a null pointer would
  // not do.
  const auto index = std::size_t(value);
  return index < N ? names[index] : "";
}

// A checkbox of a copy of `value`.
void checkboxOfCopy(const char* id, bool value) { ImGui::Checkbox(id, &value); }

// `label`, then the unsigned 16-bit editor `id` of `value`, an entry
// clamped to `most`; whether it was edited this frame.
bool regionEditor(const char* label, const char* id, std::uint16_t& value, std::uint16_t most, float width) {
  ImGui::TextUnformatted(label);
  ImGui::SameLine();
  // Holds for the next item only, so it is set anew right before each editor.
  ImGui::SetNextItemWidth(width);
  if (!ImGui::InputScalar(id, ImGuiDataType_U16, &value)) return false;
  // Only an upper limit is needed, as the type has no negative values: with `most` at 23, an entry
  // of 90 becomes 23. The value is left alone in a frame without an edit.
  value = std::min(value, most);
  return true;
}

// The scrolling region's four editors; a region edited into one whose top
// lies before its bottom and whose left lies before its right becomes the
// terminal's, any other edit is dropped.
void scrollRegionEditor(terminal::Terminal& terminal) {
  // Five digits, as the largest 16-bit value is 65535.
  const float width = ImGui::CalcTextSize("00000").x;
  // The last valid index: 24 rows give 23. Without the test for zero, 0 - 1 would turn into 65535
  // in the cast and allow any entry.
  const std::uint16_t last_row = terminal.rows == 0 ? 0 : std::uint16_t(terminal.rows - 1);
  const std::uint16_t last_col = terminal.cols == 0 ? 0 : std::uint16_t(terminal.cols - 1);
  // The editors work on a copy, so a dropped edit never reaches the terminal and the next frame
  // starts again from the terminal's own region.
  terminal::ScrollingRegion region = terminal.scrolling_region;

  // A pointer to the member to edit, together with its limit, lets one loop serve all four
  // editors.
  struct Field {
    const char* label;
    const char* id;
    std::uint16_t terminal::ScrollingRegion::*value;
    std::uint16_t most;
  };
  const std::array fields{
      Field{"T:", "##scroll_top", &terminal::ScrollingRegion::top, last_row},
      Field{"B:", "##scroll_bottom", &terminal::ScrollingRegion::bottom, last_row},
      Field{"L:", "##scroll_left", &terminal::ScrollingRegion::left, last_col},
      Field{"R:", "##scroll_right", &terminal::ScrollingRegion::right, last_col},
  };
  ImGui::AlignTextToFramePadding();
  bool edited = false;
  for (const Field& field : fields) {
    // The first editor begins the line; each of the others continues it.
    if (&field != &fields.front()) ImGui::SameLine();
    // Not a short-circuiting `||`, which would leave out the editors after an edited one for that
    // frame.
    edited |= regionEditor(field.label, field.id, region.*field.value, field.most, width);
  }
  // Both comparisons are strict, so a region of a single row or column is dropped too: top 5 with
  // bottom 5 changes nothing.
  if (edited && region.top < region.bottom && region.left < region.right) terminal.scrolling_region = region;
}

// One row of the colour table, tied to its colour by a pointer to member, so that renderColors
// needs no code of its own for each colour.
struct DynamicColorRow {
  const char* label;
  const char* help;
  // Becomes the ID of the table that renderDynamicColor opens, so it has to differ from row to
  // row.
  const char* id;
  terminal::DynamicColor terminal::ColorSet::*color;
};

constexpr std::array dynamic_color_rows{
    DynamicColorRow{"Background", "Unstyled cell background color.", "bg_color", &terminal::ColorSet::background},
    DynamicColorRow{"Foreground", "Unstyled cell foreground color.", "fg_color", &terminal::ColorSet::foreground},
    DynamicColorRow{"Cursor", "Cursor coloring set by escape sequences.", "cursor_color", &terminal::ColorSet::cursor},
};

}  // namespace

void renderMisc(terminal::Terminal& terminal) {
  // ImGui allows EndTable only after a BeginTable that returned true, hence the early return here
  // and in the tables below.
  if (!ImGui::BeginTable("table_misc", 2)) return;
  widgets::labelRow("Working Directory", "The current working directory reported by the shell.");
  if (const std::string_view pwd = terminal.pwd(); pwd.empty()) {
    ImGui::TextDisabled("(none)");
  } else {
    // The length goes along because a string_view need not end in a zero byte.
    ImGui::Text("%.*s", int(pwd.size()), pwd.data());
  }
  widgets::labelRow("Focused", "Whether the terminal itself is currently focused.");
  checkboxOfCopy("##focused", terminal.flags.focused);
  widgets::labelRow("Previous Char", "The previously printed character, used only for the REP sequence.");
  if (terminal.previous_char) {
    // At least four hex digits, more when needed: the letter A shows as U+0041, a code point such
    // as 0x1F600 as U+1F600.
    ImGui::Text("U+%04X", unsigned(*terminal.previous_char));
  } else {
    ImGui::TextDisabled("(none)");
  }
  ImGui::EndTable();
}

// Takes a terminal it can change because of the scroll region's editors, which, unlike the other
// fields drawn here, can write to it.
void renderLayout(terminal::Terminal& terminal) {
  if (!ImGui::BeginTable("table_layout", 2)) return;
  widgets::labelRow("Grid", "The size of the terminal grid in columns and rows.");
  // Columns come first: 80 columns and 24 rows show as "80c x 24r".
  ImGui::Text("%dc x %dr", int(terminal.cols), int(terminal.rows));
  widgets::labelRow("Pixels", "The size of the terminal grid in pixels.");
  ImGui::Text("%uw x %uh", unsigned(terminal.width_px), unsigned(terminal.height_px));
  widgets::labelRow("Scroll Region", "The scrolling region boundaries (top, bottom, left, right).");
  scrollRegionEditor(terminal);
  ImGui::EndTable();
}

void renderMouse(terminal::Terminal& terminal) {
  if (!ImGui::BeginTable("table_mouse", 2)) return;
  const terminal::Terminal::Flags& flags = terminal.flags;
  widgets::labelRow("Event Mode", "The mouse event reporting mode set by the application.");
  ImGui::TextUnformatted(nameOf(mouse_event_names, flags.mouse_event));
  widgets::labelRow("Format", "The mouse event encoding format.");
  ImGui::TextUnformatted(nameOf(mouse_format_names, flags.mouse_format));
  widgets::labelRow("Shape", "The current mouse cursor shape set by the application.");
  ImGui::TextUnformatted(nameOf(mouse_shape_names, terminal.mouse_shape));
  widgets::labelRow("Shift Capture", "XTSHIFTESCAPE state for capturing shift in mouse protocol.");
  // Three states, not two: unset is kept apart from an explicit false.
  switch (flags.mouse_shift_capture) {
    case MouseShiftCapture::null:
      ImGui::TextDisabled("(unset)");
      break;
    case MouseShiftCapture::false_:
      ImGui::TextUnformatted("false");
      break;
    case MouseShiftCapture::true_:
      ImGui::TextUnformatted("true");
      break;
  }
  ImGui::EndTable();
}

void renderColors(terminal::Terminal& terminal, bool& palette_window) {
  // ImGui takes the first argument as a format, so the text is passed as data to "%s".
  ImGui::TextWrapped(
      "%s",
      "Color state for the terminal. Note these colors only apply to the palette and unstyled colors. Many modern "
      "terminal applications use direct RGB colors which are not reflected here.");
  ImGui::Separator();
  if (!ImGui::BeginTable("table_color", 2)) return;
  for (const DynamicColorRow& row : dynamic_color_rows) {
    widgets::labelRow(row.label, row.help);
    renderDynamicColor(row.id, terminal.colors.*row.color);
  }
  widgets::labelRow("Palette", "The 256-color palette.");
  // Only ever sets the flag. The palette window clears the same flag when it is closed, so a click
  // while it is open changes nothing.
  if (ImGui::Button("View")) palette_window = true;
  ImGui::EndTable();
}

// With an override, the table has two columns and two rows, the override above the default, each
// with its label. Without one, it is a single cell with the default colour alone.
void renderDynamicColor(const char* id, const terminal::DynamicColor& color) {
  const bool overridden = color.override_value.has_value();
  if (!ImGui::BeginTable(id, overridden ? 2 : 1, ImGuiTableFlags_SizingFixedFit)) return;
  if (overridden) {
    ImGui::TableSetupColumn("##label", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("##value", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::TextUnformatted("override:");
    ImGui::SameLine();
    widgets::helpMarker("Overridden color set by escape sequences.");
    ImGui::TableSetColumnIndex(1);
    widgets::colorEdit("##override", *color.override_value);
  } else {
    ImGui::TableSetupColumn("##value");
  }
  ImGui::TableNextRow();
  ImGui::TableSetColumnIndex(0);
  // Reached in both layouts. With an override but no default, "(unset)" stands in the label column
  // and the second cell stays empty.
  if (!color.default_value) {
    ImGui::TextDisabled("(unset)");
  } else {
    // The second column exists only with an override, so its index may be selected only here.
    // Without an override the colour goes into column 0, already selected above.
    if (overridden) {
      ImGui::TextUnformatted("default:");
      ImGui::SameLine();
      widgets::helpMarker("Default color from configuration.");
      ImGui::TableSetColumnIndex(1);
    }
    widgets::colorEdit("##default", *color.default_value);
  }
  ImGui::EndTable();
}

void renderModes(terminal::Terminal& terminal) {
  constexpr ImGuiTableFlags flags = ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_RowBg;
  if (!ImGui::BeginTable("table_modes", 3, flags)) return;
  ImGui::TableSetupColumn("", ImGuiTableColumnFlags_NoResize);
  ImGui::TableSetupColumn("Number", ImGuiTableColumnFlags_PreferSortAscending);
  ImGui::TableSetupColumn("Name", ImGuiTableColumnFlags_WidthStretch);
  ImGui::TableHeadersRow();
  // A mode's value is its index in mode_table, so counting through the table visits each mode
  // once, in the table's order.
  for (std::size_t bit = 0; bit < terminal::mode_table.size(); ++bit) {
    const auto mode = terminal::Mode(bit);
    const terminal::ModeEntry& entry = terminal::entryOf(mode);
    // Each row's checkbox has the same label, so the mode's tag tells them apart for ImGui.
    ImGui::PushID(int(terminal::modeTag(mode)));
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    checkboxOfCopy("##checkbox", terminal.modes.get(mode));
    ImGui::TableSetColumnIndex(1);
    // The question mark is how DEC private modes are written in escape sequences: DEC mode 25
    // shows as "?25", ANSI mode 4 as "4".
    ImGui::Text("%s%d", entry.kind == terminal::ModeKind::dec ? "?" : "", int(entry.number));
    ImGui::TableSetColumnIndex(2);
    ImGui::Text("%.*s", int(entry.name.size()), entry.name.data());
    ImGui::PopID();
  }
  ImGui::EndTable();
}

namespace {

// What the cursor table shows, of a screen's cursor or of an event's copy.
struct CursorFields {
  int x;
  int y;
  // A view, not a copy: the text has to outlive the drawing of the table. No value shows as
  // "(none)", while an empty link would show as an empty cell.
  std::optional<std::string_view> hyperlink;
  bool pending_wrap;
  bool protected_;
};

// Both renderCursor overloads end here, so a live cursor and a recorded one show the same rows; a
// new row needs a field that both of them fill.
void cursorTable(const CursorFields& cursor) {
  if (!ImGui::BeginTable("table_cursor", 2)) return;
  widgets::labelRow("Position (x, y)", "The current cursor position in the terminal grid (0-indexed).");
  ImGui::Text("(%d, %d)", cursor.x, cursor.y);
  widgets::labelRow("Hyperlink", "The active OSC8 hyperlink for newly printed characters.");
  if (cursor.hyperlink) {
    ImGui::Text("%.*s", int(cursor.hyperlink->size()), cursor.hyperlink->data());
  } else {
    ImGui::TextDisabled("(none)");
  }
  widgets::labelRow("Pending Wrap",
                    "The 'last column flag' (LCF). If set, the next character will force a soft-wrap to the next "
                    "line.");
  checkboxOfCopy("##pending_wrap", cursor.pending_wrap);
  widgets::labelRow("Protected",
                    "If enabled, new characters will have the protected attribute set, preventing erasure by "
                    "certain sequences.");
  checkboxOfCopy("##protected", cursor.protected_);
  ImGui::EndTable();
}

}  // namespace

void renderCursor(const terminal::Screen::Cursor& cursor) {
  // The link's address is asked for only when there is a link; otherwise the field stays without a
  // value.
  cursorTable({.x = int(cursor.x),
               .y = int(cursor.y),
               .hyperlink = cursor.hyperlink ? std::optional(cursor.hyperlink->uri()) : std::nullopt,
               .pending_wrap = cursor.pending_wrap,
               .protected_ = cursor.protected_});
}

// Shows the position and pen state kept with the event, so the table does not follow the
// terminal's cursor as it moves on.
void renderCursor(const VtEvent::Cursor& cursor) {
  cursorTable({.x = cursor.x,
               .y = cursor.y,
               .hyperlink = cursor.hyperlink,
               .pending_wrap = cursor.pending_wrap,
               .protected_ = cursor.protected_});
}

}  // namespace nimbrel::inspector
