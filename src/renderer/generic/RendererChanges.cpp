// What the renderer thread's messages change in the renderer between frames:
// the font grid, the padding, the configuration, and the targets of a
// hidden view.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/FreeMemory.h"
#include "platform/log/Log.h"
#include "renderer/PixelFormat.h"
#include "renderer/generic/HiddenTargets.h"
#include "renderer/generic/Renderer.h"

namespace nimbrel::renderer::generic {

void Renderer::applyConfigUniforms() noexcept {
  uniforms_.min_contrast = config_.min_contrast;
  uniforms_.use_display_p3 = config_.display_p3;
  uniforms_.use_linear_blending = config_.alpha_blending != config::AlphaBlending::native;
  uniforms_.use_linear_correction = config_.alpha_blending == config::AlphaBlending::linear_corrected;
}

void Renderer::changeFontGrid(font::SharedGrid& grid) noexcept {
  std::lock_guard lock(presenter_.drawLock());
  // The atlas copies' textures go in the context they were made in.
  std::optional<RenderContext::Current> current;
  if (presenter_.setup_.context != nullptr) current.emplace(*presenter_.setup_.context);
  grid_ = &grid;
  for (SwapFrame& frame : presenter_.swap_chain_.frames) {
    frame.grayscale_atlas.forget();
    frame.color_atlas.forget();
  }
  shape_cache_.clear();
  const font::Metrics& metrics = grid_->metrics();
  presenter_.screen_.cell_width = metrics.cell_width;
  presenter_.screen_.cell_height = metrics.cell_height;
  uniforms_.cell_size = {static_cast<float>(metrics.cell_width), static_cast<float>(metrics.cell_height)};
  // The grid's padding and projection follow at the next draw.
  presenter_.screen_known_ = false;
  snapshot_.dirty = terminal::RenderSnapshot::Dirty::full;
}

void Renderer::setPadding(const RendererSize& size) noexcept {
  std::lock_guard lock(presenter_.drawLock());
  Presenter& p = presenter_;
  const bool screen_known = p.screen_known_;
  p.setPadding(size.padding_top, size.padding_right, size.padding_bottom, size.padding_left);
  if (screen_known) applyScreenSize(uniforms_, p.screen_, contents_.cols(), contents_.rows());
}

Result<void> Renderer::changeConfig(const DerivedConfig& next) noexcept {
  std::lock_guard lock(presenter_.drawLock());
  {
    const std::vector<std::string_view> features(next.font_features.begin(), next.font_features.end());
    font::Shaper shaper = TRY(font::Shaper::init(allocator_, features));
    // A shaper has no assignment: the new one takes the old one's place.
    std::destroy_at(&shaper_);
    std::construct_at(&shaper_, std::move(shaper));
  }
  shape_cache_.clear();
  const bool blending_changed = next.alpha_blending != config_.alpha_blending;
  const bool variant_changed =
      next.display_p3 != config_.display_p3 || (next.min_contrast > 1) != (config_.min_contrast > 1);
  const bool shaders_changed = next.custom_shaders != config_.custom_shaders;
  Result<void> replaced = replaceConfig(next);
  applyConfigUniforms();
  snapshot_.dirty = terminal::RenderSnapshot::Dirty::full;

  // The presenter builds from the stored configuration from now on; its
  // views are made again, since the one they viewed was replaced.
  PresentSetup& setup = presenter_.setup_;
  custom_shader_paths_.clear();
  for (const DerivedConfig::CustomShaderFile& file : config_.custom_shaders) {
    custom_shader_paths_.push_back({.path = file.path, .kind = file.kind});
  }
  setup.custom_shaders = custom_shader_paths_;
  if (blending_changed) {
    setup.alpha_blending = config_.alpha_blending;
    ++presenter_.swap_chain_.target_generation;
  }
  // The built-in shaders are compiled for these as well as the blending.
  setup.display_p3 = config_.display_p3;
  setup.min_contrast = config_.min_contrast > 1;
  if (variant_changed) presenter_.requestShaderReload();
  if (blending_changed || shaders_changed) {
    presenter_.requestShaderReload();
    // What the next draw will build, so that the renderer thread animates
    // new custom shaders at once; that draw corrects it if they fail.
    frame_.custom_shaders_loaded = !config_.custom_shaders.empty();
  }
  return replaced;
}

void Renderer::releaseTargets() noexcept {
  {
    std::lock_guard lock(presenter_.drawLock());
    const PresentSetup& setup = presenter_.setup_;
    if (setup.gl == nullptr) return;
    const RenderContext::Current current(*setup.context);
    if (const Result<void> made = current.made(); !made) {
      log(Level::warning, "generic_renderer", "releasing hidden frames without the context err={}", made.error());
      return;
    }
    releaseHiddenFrames(*setup.gl, presenter_.swap_chain_, OpenGL::targetPixelFormat(setup.alpha_blending));
    setup.layer->releaseHidden();
    presenter_.parkCompletion();
    // What was drawn is gone: the first draw once shown draws the screen anew.
    presenter_.screen_known_ = false;
  }
  platform::returnFreePages();
}

}  // namespace nimbrel::renderer::generic
