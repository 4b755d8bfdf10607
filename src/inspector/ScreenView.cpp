// A screen's window: its Info, Cell and PageList tabs.

#include <imgui.h>

#include <array>
#include <cstdint>

#include "inspector/CellView.h"
#include "inspector/PageListView.h"
#include "inspector/StyleView.h"
#include "inspector/TerminalTables.h"
#include "inspector/Widgets.h"

namespace nimbrel::inspector {
namespace {

using PromptClick = terminal::Screen::PromptClick;

// Ties one bit of the keyboard flags to the label of its row.
struct KittyFlag {
  const char* name;
  std::uint8_t bit;
};

// Rows appear in bit order, with the values 1, 2, 4, 8 and 16. Flags of 5 (1 + 4) show true for
// disambiguate and report_alternates and false for the other three.
constexpr std::array<KittyFlag, 5> kitty_flags{{
    {"disambiguate", 1 << 0},
    {"report_events", 1 << 1},
    {"report_alternates", 1 << 2},
    {"report_all", 1 << 3},
    {"report_associated", 1 << 4},
}};

const char* trueOrFalse(bool value) { return value ? "true" : "false"; }

// KiB are rounded down by integer division, so 1536 bytes reads "1536 bytes (1 KiB)". The casts
// match %llu on platforms where std::uint64_t is unsigned long.
void bytesRow(const char* label, std::uint64_t bytes) {
  widgets::textRow(label, "%llu bytes (%llu KiB)", static_cast<unsigned long long>(bytes),
                   static_cast<unsigned long long>(bytes / 1024));
}

// Zero kitty flags mean legacy mode, and only then does `modify_other_keys` get a row; otherwise
// there is one row for each kitty flag.
void keyboardSection(const terminal::Screen& screen, bool modify_other_keys) {
  // ImGui wants EndTable only after a BeginTable that returned true, so the early return must stay
  // ahead of any row. The other sections follow the same pattern.
  if (!ImGui::BeginTable("table_keyboard", 2)) return;
  const std::uint8_t flags = screen.kitty_keyboard.current();
  widgets::textRow("Mode", "%s", flags != 0 ? "kitty" : "legacy");
  if (flags != 0) {
    for (const KittyFlag& flag : kitty_flags) widgets::textRow(flag.name, "%s", trueOrFalse((flags & flag.bit) != 0));
  } else {
    widgets::textRow("Xterm modify keys", "%s", trueOrFalse(modify_other_keys));
  }
  ImGui::EndTable();
}

// Names the `cl` settings. The two values that are not `cl` settings give an empty string;
// semanticPromptSection handles both before it calls this. Without a default case, a compiler that
// checks switches can point out an enumerator missing here.
const char* clName(PromptClick click) {
  switch (click) {
    case PromptClick::cl_line:
      return "line";
    case PromptClick::cl_m:
      return "multiple";
    case PromptClick::cl_v:
      return "conservative_vertical";
    case PromptClick::cl_w:
      return "smart_vertical";
    case PromptClick::none:
    case PromptClick::click_events:
      break;
  }
  return "";
}

void semanticPromptSection(const terminal::Screen& screen) {
  if (!ImGui::BeginTable("##semantic_prompt", 2)) return;
  widgets::labelRow("Seen", "Whether any semantic prompt markers (OSC 133) have been seen in this screen.");
  // The checkbox needs a bool it can write to. It gets a local copy, so a click changes nothing on
  // the screen and the next frame shows the real value again.
  bool seen = screen.semantic_prompt_seen;
  ImGui::Checkbox("##seen", &seen);
  widgets::labelRow("Click Handling",
                    "How click events are handled in prompts. Set via 'cl' or 'click_events' options in OSC 133.");
  switch (screen.prompt_click) {
    case PromptClick::none:
      ImGui::TextDisabled("(none)");
      break;
    case PromptClick::click_events:
      ImGui::TextUnformatted("click_events");
      break;
    default:
      ImGui::Text("cl=%s", clName(screen.prompt_click));
      break;
  }
  ImGui::EndTable();
}

void kittyGraphicsSection(const terminal::Screen& screen) {
  const terminal::kitty::graphics::ImageStorage& images = screen.kitty_images;
  // A limit of zero means the feature is off, so a single line replaces the whole table.
  if (images.total_limit == 0) {
    ImGui::TextDisabled("(Kitty graphics are disabled)");
    return;
  }
  if (!ImGui::BeginTable("##kitty_graphics", 2)) return;
  bytesRow("Memory Usage", images.total_bytes);
  bytesRow("Memory Limit", images.total_limit);
  // size() is wider than int on 64-bit platforms, and %d must be given an int.
  widgets::textRow("Image Count", "%d", int(images.images().size()));
  widgets::textRow("Placement Count", "%d", int(images.placements().size()));
  widgets::textRow("Image Loading", "%s", trueOrFalse(images.loading.has_value()));
  ImGui::EndTable();
}

void otherStateSection(const terminal::Screen& screen) {
  if (!ImGui::BeginTable("##terminal_state", 2)) return;
  bytesRow("Memory Usage", screen.pages.page_size);
  bytesRow("Memory Limit", screen.pages.maxSize());
  widgets::textRow("Viewport Location", "%s", viewportName(screen.pages.viewport));
  ImGui::EndTable();
}

bool sectionHeader(const char* label) { return ImGui::CollapsingHeader(label, ImGuiTreeNodeFlags_DefaultOpen); }

// A section's body runs only while its header is open, and all five start open. The palette goes
// to renderStyle by address because that function also accepts having none.
void renderInfo(const terminal::Screen& screen, const terminal::Palette& palette, bool modify_other_keys) {
  if (sectionHeader("Cursor")) {
    renderCursor(screen.cursor);
    ImGui::Separator();
    renderStyle(screen.cursor.style, &palette);
  }
  if (sectionHeader("Keyboard")) keyboardSection(screen, modify_other_keys);
  if (sectionHeader("Semantic Prompt")) semanticPromptSection(screen);
  if (sectionHeader("Kitty Graphics")) kittyGraphicsSection(screen);
  if (sectionHeader("Other Screen State")) otherStateSection(screen);
}

}  // namespace

// `number` is the screen this window stands for and `active` the one the terminal is using; they
// are compared only for the warning at the end. `pick` and `screen` are not const because the Cell
// tab takes both and may write to the pick: a pick beyond the last column comes back moved onto
// it.
void renderScreen(bool visible, Inspector::CellPick& pick, terminal::Screen& screen, const terminal::Palette& palette,
                  terminal::ScreenKey number, terminal::ScreenKey active, bool modify_other_keys) {
  if (!visible) return;
  if (ImGui::BeginTabBar("Screen Dockspace")) {
    // BeginTabItem returns true just for the tab being shown, so the other tabs' contents are not
    // built in that frame. EndTabItem belongs inside the branch, as it may only follow a true
    // result.
    if (ImGui::BeginTabItem("Info")) {
      renderInfo(screen, palette, modify_other_keys);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Cell")) {
      renderCellInspector(pick, screen);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("PageList")) {
      renderPageList(screen.pages);
      ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
  }
  // Placed after the tab bar, so the warning shows whichever tab is selected. The escaped bytes
  // are the UTF-8 form of the warning sign U+26A0.
  if (number != active) {
    ImGui::TextColored({1.0F, 0.8F, 0.0F, 1.0F}, "%s", "\xE2\x9A\xA0 Viewing inactive screen");
    ImGui::Separator();
  }
}

}  // namespace nimbrel::inspector
