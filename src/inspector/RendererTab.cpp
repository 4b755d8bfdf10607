// The Renderer tab: which overlays the renderer draws over the terminal for
// the inspector, and the colours of the prompt overlay.

#include <imgui.h>

#include <algorithm>
#include <array>

#include "base/StdAllocator.h"
#include "inspector/InspectorWindows.h"
#include "inspector/Widgets.h"
#include "platform/log/Log.h"

namespace nimbrel::inspector {
namespace {

using renderer::OverlayFeature;

// One overlay's row in the tab. ImGui also derives the checkbox's identity from `label`, so two
// rows must not share one. `failure` is what gets logged when setOverlay cannot add the feature.
struct OverlaySwitch {
  OverlayFeature feature;
  const char* title;
  const char* label;
  const char* help;
  const char* failure;
};

// Array order is drawing order. The count is written out, so a new overlay needs it raised as
// well.
constexpr std::array<OverlaySwitch, 2> overlay_switches{{
    {OverlayFeature::hyperlinks, "Hyperlinks", "Overlay Hyperlinks", "When enabled, highlights OSC8 hyperlinks.",
     "error enabling hyperlink overlay feature"},
    {OverlayFeature::semantic_prompts, "Semantic Prompts", "Overlay Semantic Prompts",
     "When enabled, highlights OSC 133 semantic prompts.", "error enabling semantic prompt overlay feature"},
}};

// A colour of the legend and its name.
void legendEntry(const char* id, const ImVec4& color, const char* name) {
  ImGui::ColorButton(id, color, ImGuiColorEditFlags_NoTooltip);
  ImGui::SameLine();
  ImGui::TextUnformatted(name);
}

}  // namespace

// Brings the list to the wanted state instead of toggling it, so repeating a call with the same
// `on` changes nothing. Only adding can fail, when the vector has to grow and memory runs out; the
// list then stays as it was.
Result<void> setOverlay(renderer::InspectorHook& overlays, OverlayFeature feature, bool on) noexcept {
  std::vector<OverlayFeature>& features = overlays.overlay_features;
  const bool present = std::ranges::find(features, feature) != features.end();
  if (!on) {
    std::erase(features, feature);
    return {};
  }
  // Keeps a feature from being listed twice.
  if (present) return {};
  return catchOutOfMemory([&] { features.push_back(feature); });
}

void renderRendererTab(renderer::InspectorHook& overlays) {
  // Opens the header the first time only, so a later collapse by the user holds.
  ImGui::SetNextItemOpen(true, ImGuiCond_Once);
  if (!ImGui::CollapsingHeader("Overlays")) return;
  for (const OverlaySwitch& overlay : overlay_switches) {
    widgets::separatorText(overlay.title);
    const std::vector<OverlayFeature>& features = overlays.overlay_features;
    // The tick is read from the list on each frame and not stored here, so after a failed
    // setOverlay the box is clear again on the next frame.
    bool on = std::ranges::find(features, overlay.feature) != features.end();
    ImGui::Checkbox(overlay.label, &on);
    ImGui::SameLine();
    widgets::helpMarker(overlay.help);
    if (!setOverlay(overlays, overlay.feature, on)) log(Level::warning, "inspector_renderer", "{}", overlay.failure);
  }
  ImGui::Indent();
  ImGui::TextDisabled("Colors:");
  // ImVec4 takes channels from 0 to 1, hence the divisions: the prompt swatch is (255, 200, 64)
  // and the input swatch (64, 200, 255).
  legendEntry("##prompt_color", {1.0F, 200.0F / 255.0F, 64.0F / 255.0F, 1.0F}, "Prompt");
  legendEntry("##input_color", {64.0F / 255.0F, 200.0F / 255.0F, 1.0F, 1.0F}, "Input");
  ImGui::Unindent();
}

}  // namespace nimbrel::inspector
