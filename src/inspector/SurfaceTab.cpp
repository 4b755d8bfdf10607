// The Surface tab: the surface's size in pixels and cells, its font size
// and what the pointer last did over it.

#include <imgui.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "base/GridSize.h"
#include "inspector/InspectorWindows.h"
#include "inspector/Widgets.h"
#include "surface/FontSizeAt.h"
#include "terminal/Pin.h"

namespace nimbrel::inspector {
namespace {

// Pixels as whole numbers: toward zero, held within the formats' range.
int wholePixels(double pixels) { return int(std::clamp(pixels, double(INT_MIN), double(INT_MAX))); }
// Negative values become 0 here, where wholePixels keeps the sign: -3.7 gives 0, not -3. Both
// clamp before the cast because converting an out-of-range double to an integer type is undefined
// in C++.
unsigned unsignedPixels(double pixels) { return unsigned(std::clamp(pixels, 0.0, double(UINT_MAX))); }

// Where `pin` lies in the active area of the active screen; the top-left
// without a pin or for one above it.
void gridPosition(const terminal::Terminal& terminal, const terminal::Pin* pin) {
  // Starts at row 0, column 0, and value_or below falls back to this same point. A display of
  // "row=0, col=0" can therefore mean the corner or no position at all.
  terminal::point::Point at{};
  if (pin != nullptr) at = terminal.screen().pages.pointFromPin(terminal::point::Tag::active, *pin).value_or(at);
  ImGui::Text("row=%d, col=%d", int(at.y), int(at.x));
}

// The buttons shown, by their number: the last, eleven, is left out.
constexpr std::array<const char*, 11> button_names{"?",   "L",   "R",   "M",   "{4}", "{5}",
                                                   "{6}", "{7}", "{8}", "{9}", "{10}"};

// The index into `states` is the button's number, which also selects its name: a press at index 1
// shows "L". Several pressed buttons share one line, and "none" appears only when no listed button
// is down.
void clickState(const std::array<input::MouseButtonState, input::mouse_button_count>& states) {
  bool any = false;
  for (std::size_t button = 0; button < button_names.size(); ++button) {
    if (states[button] != input::MouseButtonState::press) continue;
    // Joins a name to the one before it. Calling this ahead of the first name would pull that name
    // onto whatever was drawn earlier.
    if (any) ImGui::SameLine();
    ImGui::TextUnformatted(button_names[button]);
    any = true;
  }
  if (!any) ImGui::TextUnformatted("none");
}

void dimensions(const RendererSize& size) {
  widgets::separatorText("Dimensions");
  // ImGui may decline to draw the table, and EndTable must then not be called. The heading above
  // is drawn either way, and the following sections still get their turn.
  if (!ImGui::BeginTable("table_size", 2)) return;
  widgets::textLabel("Screen Size");
  ImGui::Text("%dpx x %dpx", int(size.screen_width), int(size.screen_height));
  // The grid is worked out from the pixel sizes on each frame, so it follows a resize at once.
  const GridSize grid = gridSize(size);
  widgets::textLabel("Grid Size");
  ImGui::Text("%dc x %dr", int(grid.columns), int(grid.rows));
  widgets::textLabel("Cell Size");
  ImGui::Text("%dpx x %dpx", int(size.cell_width), int(size.cell_height));
  widgets::textLabel("Window Padding");
  ImGui::Text("T=%d B=%d L=%d R=%d px", int(size.padding_top), int(size.padding_bottom), int(size.padding_left),
              int(size.padding_right));
  ImGui::EndTable();
}

void font(const surface::CoreSurface& surface) {
  widgets::separatorText("Font");
  if (!ImGui::BeginTable("table_font", 2)) return;
  // Combines the surface's font size with its content scale on both axes; the result carries the
  // points and the resolution used for the pixel size below.
  const auto font_size = surface::fontSizeAt(surface.font_size, surface.content_scale.x, surface.content_scale.y);
  widgets::textLabel("Size (Points)");
  ImGui::Text("%.2f pt", double(font_size.points));
  widgets::textLabel("Size (Pixels)");
  // A point is 1/72 inch, so pixels are points times dots per inch over 72, taken on the vertical
  // axis. For example, 12 pt at 96 dpi gives 12 * 96 / 72 = 16 px.
  ImGui::Text("%.2f px", double(font_size.points * float(font_size.ydpi) / 72.0F));
  ImGui::EndTable();
}

// Draws on two sources: the hover rows use the pointer state recorded in the inspector, the click
// rows the surface's own mouse state.
void mouse(const Inspector& inspector, surface::CoreSurface& surface) {
  widgets::separatorText("Mouse");
  if (!ImGui::BeginTable("table_mouse", 2)) return;
  const termio::InspectorLink::Pointer& pointer = inspector.mouse;
  widgets::textLabel("Hover Grid");
  // Turns an empty pin into a null pointer, which gridPosition accepts. The pointer refers to the
  // inspector's own pin, so it stays valid for the call.
  gridPosition(surface.terminal, pointer.pin ? &*pointer.pin : nullptr);
  widgets::textLabel("Hover Point");
  // Taking off the padding measures from the grid's top-left corner. Over the padding the result
  // is negative, which is why this row uses the signed form: x = 5 with a left padding of 8 shows
  // -3px.
  ImGui::Text("(%dpx, %dpx)", wholePixels(pointer.x - surface.size.padding_left),
              wholePixels(pointer.y - surface.size.padding_top));
  widgets::textLabel("Click State");
  clickState(surface.mouse.button_states);
  widgets::textLabel("Click Grid");
  gridPosition(surface.terminal, surface.mouse.clickPin());
  widgets::textLabel("Click Point");
  ImGui::Text("(%upx, %upx)", unsignedPixels(surface.mouse.click_x), unsignedPixels(surface.mouse.click_y));
  ImGui::EndTable();
}

}  // namespace

// Reads the surface anew on each frame and keeps nothing between calls. The help text starts
// collapsed; the three sections below it are independent tables, drawn in this order.
void renderSurfaceTab(const Inspector& inspector, surface::CoreSurface& surface) {
  if (ImGui::CollapsingHeader("Help")) {
    ImGui::TextWrapped(
        "This window displays information about the surface (window). A surface is the graphical area that "
        "displays the terminal content. It includes dimensions, font sizing, and mouse state information specific "
        "to this window instance.");
  }
  dimensions(surface.size);
  font(surface);
  mouse(inspector, surface);
}

}  // namespace nimbrel::inspector
