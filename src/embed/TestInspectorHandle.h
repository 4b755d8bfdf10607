#pragma once

// For tests: an inspector handle over a bare surface whose terminal has an
// inspector, in a Dear ImGui context of its own set up as the inspector's
// is (no ini or log file, JetBrains Mono at 32 pixels, the atlas not owning
// the font's bytes).

#include <imgui.h>

#include <cstddef>
#include <span>

#include "embed/InspectorBackend.h"
#include "embed/InspectorHandle.h"
#include "embed/TestSurface.h"
#include "font/EmbeddedFonts.h"
#include "inspector/Inspector.h"

namespace nimbrel::testing {

struct TestInspectorHandle {
  TestInspectorHandle(float width = 640, float height = 480)
      : core_inspector(*inspector::Inspector::create(heapAllocator(), bare.core().renderer_state_mutex)) {
    bare.core().inspector = core_inspector.get();
    inspector.surface = bare.surface();
    inspector.context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    const std::span<const std::byte> font = font::embeddedFont(font::EmbeddedFont::jetbrains_mono_regular);
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;
    io.Fonts->AddFontFromMemoryTTF(const_cast<std::byte*>(font.data()), int(font.size()), 32, &config);
    io.DisplaySize = {width, height};
  }
  ~TestInspectorHandle() {
    embed::shutDownInspectorBackend(inspector);
    ImGui::DestroyContext(inspector.context);
    bare.core().inspector = nullptr;
  }
  TestInspectorHandle(const TestInspectorHandle&) = delete;
  TestInspectorHandle& operator=(const TestInspectorHandle&) = delete;

  nimbrel_inspector_t handle() { return inspector.handle(); }

  BareHandle bare;
  inspector::InspectorPtr core_inspector;
  embed::InspectorHandle inspector;
};

}  // namespace nimbrel::testing
