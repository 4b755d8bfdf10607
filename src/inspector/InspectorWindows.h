#pragma once

// The windows of an inspector frame beside the event logs: the Terminal tab
// with the windows opened from it, the Surface tab and the Renderer tab.
// Inspector::render draws them into the current Dear ImGui frame with the
// terminal lock held.

#include "base/Error.h"
#include "inspector/Inspector.h"
#include "renderer/OverlayFeature.h"
#include "renderer/RenderState.h"
#include "surface/CoreSurface.h"
#include "terminal/Terminal.h"

namespace nimbrel::inspector {

// The collapsing header of a section that can be torn off into a window of
// its own with the ">>" button drawn over the header's right end; whether
// the section's contents are to be drawn under it. Nothing is drawn while
// the section is detached.
bool detachableHeader(Inspector::SectionState& state, const char* label);

// The Terminal tab's contents: the screens table and the sections not torn
// off.
void renderTerminalTab(Inspector& inspector, terminal::Terminal& terminal);
// The windows opened from the Terminal tab, drawn whether or not the tab
// shows: the detached sections, the palette and the screens.
void renderTerminalWindows(Inspector& inspector, terminal::Terminal& terminal);

// The surface's dimensions, font size and pointer.
void renderSurfaceTab(const Inspector& inspector, surface::CoreSurface& surface);

// The overlay switches, which change `overlays` to match them, and the
// colours the prompt overlay draws in. A switch whose overlay cannot be
// added logs a warning and reads off again.
void renderRendererTab(renderer::InspectorHook& overlays);
// Makes `overlays` hold `feature`, once, or not at all. OutOfMemory when
// adding fails, the overlays then as they were.
[[nodiscard]] Result<void> setOverlay(renderer::InspectorHook& overlays, renderer::OverlayFeature feature,
                                      bool on) noexcept;

}  // namespace nimbrel::inspector
