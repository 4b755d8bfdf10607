/*
 * Wraps Dear ImGui calls into labels, help markers and table rows of a common shape. The functions
 * that start a row leave the value column current, so that the value can be drawn next. Tooltips
 * depend on restedSeconds(), which keeps its count in the window's storage from frame to frame,
 * and must be asked for right after the item they belong to.
 */
#include "inspector/Widgets.h"

#include <imgui_internal.h>

#include <cstdarg>

namespace nimbrel::inspector::widgets {
namespace {

// Where a window keeps, between frames, which item the pointer rests on, the
// frame it was last seen there and for how long it has rested.
struct HoverKeys {
  ImGuiID item;
  ImGuiID frame;
  ImGuiID seconds;
};

const HoverKeys& hoverKeys() {
  // Hashed once; the same keys serve any window, as the values lie in that window's own storage.
  static const HoverKeys keys{ImHashStr("##tooltip_item"), ImHashStr("##tooltip_frame"),
                              ImHashStr("##tooltip_seconds")};
  return keys;
}

// The seconds the pointer has rested on the last item, which it is on now.
float restedSeconds() {
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  // Text and other items without an identifier are known by their rectangle.
  const ImGuiID item = g.LastItemData.ID != 0 ? g.LastItemData.ID : window->GetIDFromRectangle(g.LastItemData.Rect);
  ImGuiStorage& storage = window->StateStorage;
  const HoverKeys& keys = hoverKeys();
  const bool same_item = ImGuiID(storage.GetInt(keys.item)) == item;
  const int last_frame = storage.GetInt(keys.frame, -1);
  float seconds = storage.GetFloat(keys.seconds);
  // A new item, or a frame in which the pointer was not seen on it, starts the count at 0. A
  // second call in the same frame adds nothing. With frames of 0.1 s the count goes 0, 0.1, 0.2,
  // so a delay of 0.15 s is reached in the third.
  if (!same_item || last_frame < g.FrameCount - 1) {
    seconds = 0.0F;
  } else if (last_frame != g.FrameCount) {
    seconds += g.IO.DeltaTime;
  }
  storage.SetInt(keys.item, int(item));
  storage.SetInt(keys.frame, g.FrameCount);
  storage.SetFloat(keys.seconds, seconds);
  return seconds;
}

}  // namespace

void separatorText(const char* label) {
  ImGui::TextUnformatted(label);
  ImGui::Separator();
}

bool beginItemTooltip() {
  // Hovering is tested first, so that no time is counted while the pointer is elsewhere.
  if (!ImGui::IsItemHovered() || restedSeconds() < tooltip_delay) return false;
  ImGui::BeginTooltip();
  return true;
}

void helpMarker(const char* help) {
  ImGui::TextDisabled("(?)");
  if (!beginItemTooltip()) return;
  ImGui::PushTextWrapPos(ImGui::GetFontSize() * 35.0F);
  ImGui::TextUnformatted(help);
  ImGui::PopTextWrapPos();
  ImGui::EndTooltip();
}

bool beginInfoTable(const char* id) { return ImGui::BeginTable(id, 3, info_table_flags); }

void infoRow(const char* label, const char* help, const char* format, ...) {
  // Must come first: it makes the value column current for TextV.
  infoLabel(label, help);
  va_list args;
  va_start(args, format);
  ImGui::TextV(format, args);
  va_end(args);
}

void infoLabel(const char* label, const char* help) {
  ImGui::TableNextRow();
  ImGui::TableSetColumnIndex(0);
  ImGui::TextUnformatted(label);
  ImGui::TableSetColumnIndex(1);
  helpMarker(help);
  ImGui::TableSetColumnIndex(2);
}

void labelRow(const char* label, const char* help) {
  ImGui::TableNextRow();
  ImGui::TableSetColumnIndex(0);
  ImGui::TextUnformatted(label);
  // Keeps the marker beside the label, in the same cell.
  ImGui::SameLine();
  helpMarker(help);
  ImGui::TableSetColumnIndex(1);
}

void textLabel(const char* label) {
  ImGui::TableNextRow();
  ImGui::TableSetColumnIndex(0);
  ImGui::TextUnformatted(label);
  ImGui::TableSetColumnIndex(1);
}

void textRow(const char* label, const char* format, ...) {
  textLabel(label);
  va_list args;
  va_start(args, format);
  ImGui::TextV(format, args);
  va_end(args);
}

void colorEdit(const char* label, terminal::Rgb rgb, ImGuiColorEditFlags flags) {
  // Scales 0 to 255 down to 0 to 1: 51 becomes 0.2.
  float channels[3] = {float(rgb.r) / 255.0F, float(rgb.g) / 255.0F, float(rgb.b) / 255.0F};
  ImGui::ColorEdit3(label, channels, flags);
}

}  // namespace nimbrel::inspector::widgets
