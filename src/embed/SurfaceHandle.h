#pragma once

// A surface as the application holds it (its handle in the embedding
// interface): the core surface, what it draws on, and what the application
// gave at creation.

#include <nimbrel/nimbrel.h>

#include <optional>

#include "base/AllocatedText.h"
#include "embed/InspectorHandle.h"
#include "embed/SurfaceLayer.h"
#include "inspector/Inspector.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"

namespace nimbrel::embed {

struct SurfaceHandle {
  // Made by nimbrel_surface_new: the app's, the options' platform and
  // userdata, a size of 800 by 600 until the application sets one.
  SurfaceHandle(surface::EmbeddedApp& app, const nimbrel_surface_config_s& options) noexcept;

  static SurfaceHandle& of(nimbrel_surface_t surface) noexcept { return *reinterpret_cast<SurfaceHandle*>(surface); }
  nimbrel_surface_t handle() noexcept { return reinterpret_cast<nimbrel_surface_t>(this); }
  static surface::CoreSurface& coreOf(nimbrel_surface_t surface) noexcept { return *of(surface).core; }

  surface::EmbeddedApp& app;
  std::int32_t platform_tag;
  nimbrel_platform_u platform;
  void* userdata;
  // The size the application gave last, in pixels.
  struct Size {
    std::uint32_t width = 800;
    std::uint32_t height = 600;
    friend bool operator==(Size, Size) = default;
  };
  Size last_size;
  // At least 1 across and down once the application set one.
  surface::ContentScale content_scale;
  // What its frames are drawn on and shown through.
  SurfaceLayer layer;
  surface::CoreSurface* core = nullptr;
  // The working directory the last inherited configuration handed out.
  std::optional<AllocatedText> inherited_working_directory;
  // The inspector the application opened on the surface, null while it has
  // none; and what the core keeps for it, none also when it could not be
  // made.
  InspectorHandle* inspector = nullptr;
  inspector::InspectorPtr inspector_state;
};

}  // namespace nimbrel::embed
