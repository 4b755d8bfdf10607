// The Terminal tab: the screens table, the terminal's sections, each inline
// under its header or torn off into a window, and the palette and screen
// windows opened from the tab.

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "inspector/InspectorWindows.h"
#include "inspector/TerminalTables.h"
#include "inspector/Widgets.h"

namespace nimbrel::inspector {
namespace {

using terminal::ScreenKey;

// Each window opened from the tab leaves the focus where it was.
constexpr ImGuiWindowFlags window_flags = ImGuiWindowFlags_NoFocusOnAppearing;

// --- Sections ---

struct SectionView {
  // Also the ID that detachableHeader pushes, so no two sections may share one.
  const char* label;
  // ImGui knows a window by its title, so this has to differ from the titles of the other windows.
  const char* window_title;
  // One signature for all sections lets both loops below call any of them; a section that needs no
  // inspector ignores it. The lambdas capture nothing, which is what lets them become plain
  // function pointers.
  void (*draw)(Inspector& inspector, terminal::Terminal& terminal);
};

// By Inspector::Section.
constexpr std::array<SectionView, Inspector::section_count> section_views{{
    {"Misc", "Terminal Misc", [](Inspector&, terminal::Terminal& terminal) { renderMisc(terminal); }},
    {"Layout", "Terminal Layout", [](Inspector&, terminal::Terminal& terminal) { renderLayout(terminal); }},
    {"Mouse", "Terminal Mouse", [](Inspector&, terminal::Terminal& terminal) { renderMouse(terminal); }},
    {"Color", "Terminal Color",
     [](Inspector& inspector, terminal::Terminal& terminal) { renderColors(terminal, inspector.palette_window); }},
    {"Modes", "Terminal Modes", [](Inspector&, terminal::Terminal& terminal) { renderModes(terminal); }},
}};

// Where a section's window opens the first time it is torn off: over the
// right 40 percent of the view, beside the Terminal tab's contents.
void placeBesideTerminal() {
  // ImGui applies both settings to the next window begun, so this has to come right before its
  // Begin. In a work area 1000 wide that starts at 0, the window stands at x 600 and is 400 wide.
  const ImGuiViewport& view = *ImGui::GetMainViewport();
  constexpr float share = 0.4F;
  ImGui::SetNextWindowPos({view.WorkPos.x + view.WorkSize.x * (1.0F - share), view.WorkPos.y});
  ImGui::SetNextWindowSize({view.WorkSize.x * share, view.WorkSize.y});
}

void renderInlineSections(Inspector& inspector, terminal::Terminal& terminal) {
  for (std::size_t i = 0; i < section_views.size(); ++i) {
    // The header returns false for a collapsed section and for a detached one, so neither draws
    // its contents here.
    if (detachableHeader(inspector.sections[i], section_views[i].label)) section_views[i].draw(inspector, terminal);
  }
}

// Closing a section's window clears `detached`, and the section is back
// under its header the next frame.
void renderDetachedSections(Inspector& inspector, terminal::Terminal& terminal) {
  for (std::size_t i = 0; i < section_views.size(); ++i) {
    Inspector::SectionState& state = inspector.sections[i];
    if (!state.detached) {
      // Set again while the section is inline, so each tearing off counts as a first show.
      state.first_show = true;
      continue;
    }
    // The flag is cleared in the first detached frame, whether or not the window is placed.
    // Placing it in every frame would pin it and undo the user's moves.
    if (std::exchange(state.first_show, false) && state.dock_on_open) placeBesideTerminal();
    if (ImGui::Begin(section_views[i].window_title, &state.detached, window_flags)) {
      section_views[i].draw(inspector, terminal);
    }
    // ImGui wants End for each Begin, even one that returned false for a collapsed window.
    ImGui::End();
  }
}

// --- Screens ---

struct ScreenView {
  const char* name;
  const char* window_title;
};

// By terminal::ScreenKey.
constexpr std::array<ScreenView, 2> screen_views{{
    {"primary", "Screen: primary"},
    {"alternate", "Screen: alternate"},
}};
// The rows' order. A key's value is also its index into screen_views and into the inspector's
// screen_windows and cell_pick, so these have to stay in the enumeration's order.
constexpr std::array<ScreenKey, 2> screen_keys{ScreenKey::primary, ScreenKey::alternate};

constexpr const char* screens_help =
    "A terminal can have multiple screens, only one of which is active at a time. Each screen has its own grid, "
    "contents, and other state. This section allows you to inspect the different screens managed by the terminal.";

void screenStatus(const terminal::Terminal& terminal, ScreenKey key) {
  // Tested first, so a key without a screen never shows as active or initialized.
  if (terminal.screens.get(key) == nullptr) {
    ImGui::TextColored({0.4F, 0.4F, 0.4F, 1.0F}, "(not initialized)");
  } else if (terminal.screens.active_key == key) {
    ImGui::TextColored({0.4F, 1.0F, 0.4F, 1.0F}, "active");
  } else {
    ImGui::TextColored({0.6F, 0.6F, 0.6F, 1.0F}, "initialized");
  }
}

void renderScreensTable(Inspector& inspector, const terminal::Terminal& terminal) {
  constexpr ImGuiTableFlags flags =
      ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders | ImGuiTableFlags_SizingFixedFit;
  if (!ImGui::BeginTable("screens", 3, flags)) return;
  ImGui::TableSetupColumn("Screen", ImGuiTableColumnFlags_WidthFixed);
  ImGui::TableSetupColumn("Status", ImGuiTableColumnFlags_WidthFixed);
  ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed);
  // The header row is built cell by cell, not with TableHeadersRow, so that the help marker fits
  // in front of the first title.
  ImGui::TableNextRow(ImGuiTableRowFlags_Headers);
  ImGui::TableSetColumnIndex(0);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {0.0F, 0.0F});
  widgets::helpMarker(screens_help);
  ImGui::PopStyleVar();
  ImGui::SameLine(0.0F, ImGui::GetStyle().ItemInnerSpacing.x);
  ImGui::TableHeader("Screen");
  ImGui::TableSetColumnIndex(1);
  ImGui::TableHeader("Status");
  ImGui::TableSetColumnIndex(2);
  ImGui::TableHeader("");

  for (const ScreenKey key : screen_keys) {
    const auto index = std::size_t(key);
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::TextUnformatted(screen_views[index].name);
    ImGui::TableSetColumnIndex(1);
    screenStatus(terminal, key);
    ImGui::TableSetColumnIndex(2);
    // Both rows have a button labelled "View"; the index keeps their IDs apart.
    ImGui::PushID(int(index));
    ImGui::BeginDisabled(terminal.screens.get(key) == nullptr);
    // A click while the window is open does nothing, which keeps the cell picked in it. Opening
    // the window starts again from the viewport's top left cell.
    if (ImGui::Button("View") && !inspector.screen_windows[index]) {
      inspector.screen_windows[index] = true;
      inspector.cell_pick[index] = {.x = 0, .y = 0, .region = terminal::point::Tag::viewport};
    }
    ImGui::EndDisabled();
    ImGui::PopID();
  }
  ImGui::EndTable();
}

// A screen's window closes by itself once its screen is gone.
void renderScreenWindows(Inspector& inspector, terminal::Terminal& terminal) {
  for (const ScreenKey key : screen_keys) {
    const auto index = std::size_t(key);
    if (!inspector.screen_windows[index]) continue;
    // Looked up anew in each frame, as the screen may have gone since the last one.
    terminal::Screen* const screen = terminal.screens.get(key);
    if (screen == nullptr) {
      inspector.screen_windows[index] = false;
      continue;
    }
    const ImGuiViewport& view = *ImGui::GetMainViewport();
    // 400 by 300, or less in a smaller view: one 320 wide gives a width of 320. It counts only
    // while ImGui has no size stored for the window, so a size set by the user stays.
    ImGui::SetNextWindowSize({std::min(view.Size.x, 400.0F), std::min(view.Size.y, 300.0F)}, ImGuiCond_FirstUseEver);
    // Begin writes false here when the close button is clicked. The window is still drawn and
    // ended in that frame, and the flag is cleared afterwards.
    bool open = true;
    const bool visible = ImGui::Begin(screen_views[index].window_title, &open, window_flags);
    renderScreen(visible, inspector.cell_pick[index], *screen, terminal.colors.palette, key,
                 terminal.screens.active_key, terminal.flags.modify_other_keys_2);
    ImGui::End();
    if (!open) inspector.screen_windows[index] = false;
  }
}

// --- Palette ---

// The swatches only show the colours: a swatch edited in its picker changes
// a copy.
void renderPaletteWindow(Inspector& inspector, const terminal::Palette& palette) {
  if (!inspector.palette_window) return;
  if (ImGui::Begin("256-Color Palette", &inspector.palette_window, window_flags)) {
    constexpr int per_row = 16;
    ImGui::PushID("palette");
    for (int index = 0; index < int(palette.size()); ++index) {
      // Indexes 0, 16, 32 and so on begin a new row; the others join the row of the swatch before
      // them.
      if (index % per_row != 0) ImGui::SameLine();
      const terminal::Rgb& entry = palette[std::size_t(index)];
      // ImGui edits colours as floats from 0 to 1, so a byte of 255 becomes 1.0. The array is
      // filled anew for each swatch, and nothing is written back to the palette.
      float color[3] = {float(entry.r) / 255.0F, float(entry.g) / 255.0F, float(entry.b) / 255.0F};
      ImGui::PushID(index);
      ImGui::ColorEdit3("##color", color, ImGuiColorEditFlags_NoInputs);
      // The tooltip belongs to the item drawn last, so this has to follow the swatch directly.
      if (widgets::beginItemTooltip()) {
        ImGui::Text("%d: #%02X%02X%02X", index, entry.r, entry.g, entry.b);
        ImGui::EndTooltip();
      }
      ImGui::PopID();
    }
    ImGui::PopID();
  }
  ImGui::End();
}

}  // namespace

// Draws nothing for a detached section. Otherwise returns whether the header is open, even in the
// frame of the click that detaches it, so the contents still show inline in that frame.
bool detachableHeader(Inspector::SectionState& state, const char* label) {
  if (state.detached) return false;
  ImGui::PushID(label);
  // Without the overlap flag the header would take the clicks meant for the button drawn on top of
  // it.
  const bool open = ImGui::CollapsingHeader(label, ImGuiTreeNodeFlags_AllowItemOverlap);
  // The rectangle of the last item, so it is read before the button becomes that item.
  const ImVec2 header_min = ImGui::GetItemRectMin();
  const ImVec2 header_max = ImGui::GetItemRectMax();
  // Leaves 2 pixels above and below: a header 19 high gets a button of 15, placed 2 from the top
  // and 4 from the right edge.
  const float side = ImGui::GetFrameHeight() - 4.0F;
  ImGui::SameLine();
  ImGui::SetCursorScreenPos({header_max.x - side - 4.0F, header_min.y + 2.0F});
  // The usual padding would leave too little of so small a square for the arrows.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {0.0F, 0.0F});
  if (ImGui::Button(">>##detach", {side, side})) state.detached = true;
  ImGui::PopStyleVar();
  if (widgets::beginItemTooltip()) {
    ImGui::TextUnformatted("Detach into separate window");
    ImGui::EndTooltip();
  }
  ImGui::PopID();
  return open;
}

void renderTerminalTab(Inspector& inspector, terminal::Terminal& terminal) {
  renderScreensTable(inspector, terminal);
  renderInlineSections(inspector, terminal);
}

// Acts on the flags the tab sets: called after renderTerminalTab in a frame, it shows a window in
// the same frame as the click that asked for it.
void renderTerminalWindows(Inspector& inspector, terminal::Terminal& terminal) {
  renderDetachedSections(inspector, terminal);
  renderPaletteWindow(inspector, terminal.colors.palette);
  renderScreenWindows(inspector, terminal);
}

}  // namespace nimbrel::inspector
