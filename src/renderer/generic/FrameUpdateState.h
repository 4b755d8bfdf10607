#pragma once

// What the per-frame update keeps from one frame to the next, and what the
// renderer thread hands it between frames: search results, link patterns.

#include <cstdint>
#include <optional>
#include <vector>

#include "renderer/ConfiguredLinks.h"
#include "renderer/Overlay.h"
#include "renderer/SearchMatches.h"
#include "renderer/ShadertoyGlobals.h"

namespace nimbrel::renderer::generic {

struct ScrollbarValues {
  std::uint64_t total = 0;   // rows of the screen, scrollback included
  std::uint64_t offset = 0;  // of the viewport's top row
  std::uint64_t len = 0;     // rows in the viewport
  constexpr bool operator==(const ScrollbarValues&) const = default;
};

struct FrameUpdateState {
  // After this many updates the snapshot is dropped and made afresh, giving
  // back what a once larger screen needed.
  static constexpr std::uint32_t snapshot_renewal = 100'000;
  std::uint32_t update_count = 0;

  // The newest page and its used rows at the last update, to follow output.
  struct NewestPage {
    const void* node = nullptr;
    std::uint64_t serial = 0;
    std::uint16_t rows = 0;
    constexpr bool operator==(const NewestPage&) const = default;
  };
  std::optional<NewestPage> newest_page;

  ScrollbarValues scrollbar;
  // Raised when the scrollbar values changed; the draw reports them.
  bool scrollbar_changed = false;

  std::optional<SearchMatch> search_selected;
  std::optional<SearchMatches> search_matches;
  bool search_changed = false;

  std::vector<ConfiguredLink> links;

  // Exists while an overlay feature is on.
  std::optional<Overlay> overlay;

  // The custom shaders' uniform block; its colours are written while
  // `custom_shaders_loaded` is set.
  shadertoy::Globals custom_shader_uniforms{};
  bool custom_shaders_loaded = false;
};

}  // namespace nimbrel::renderer::generic
