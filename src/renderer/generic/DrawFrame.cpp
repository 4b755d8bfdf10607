// Drawing a frame: the target sized from the layer, a frame of the swap chain
// taken, the frame's data uploaded, the passes recorded and the frame
// committed to the completion thread.

#include <algorithm>
#include <shared_mutex>
#include <utility>

#include "platform/log/Log.h"
#include "renderer/BackgroundClear.h"
#include "renderer/GlError.h"
#include "renderer/PixelFormat.h"
#include "renderer/generic/Renderer.h"

namespace nimbrel::renderer::generic {
namespace {

using platform::gpu::Gl;
using Clock = std::chrono::steady_clock;

// Gives the frame's permit back, first in turn again, unless the frame was
// committed, whose completion gives it back.
class PermitGuard {
 public:
  PermitGuard(SwapChain& chain, platform::FrameSemaphore::Frame frame) noexcept : chain_(chain), frame_(frame) {}
  ~PermitGuard() {
    if (!committed_) chain_.in_flight.putBack(frame_);
  }
  // A copy would put the same permit back twice.
  PermitGuard(const PermitGuard&) = delete;
  PermitGuard& operator=(const PermitGuard&) = delete;
  void committed() noexcept { committed_ = true; }

 private:
  SwapChain& chain_;
  platform::FrameSemaphore::Frame frame_;
  bool committed_ = false;
};

// Makes sure `buffer` exists and holds at least `bytes`; a replacement is
// twice as large, so a growing grid replaces it seldom.
Result<void> reserve(Gl& gl, OpenGL::Buffer& buffer, std::size_t bytes) noexcept {
  // A default buffer has no GL object, so the first use makes one even when zero bytes are asked
  // for.
  if (buffer.buffer && buffer.length >= bytes) return {};
  // The old contents are not carried over, so callers write all their data afterwards. A buffer of
  // 100 bytes asked for 120 becomes 200, asked for 300 it becomes 300, and a first request for 0
  // gives 64.
  buffer = TRY(OpenGL::initBuffer(gl, std::max({bytes, buffer.length * 2, std::size_t{64}})));
  return {};
}

Result<void> upload(Gl& gl, OpenGL::Buffer& buffer, std::span<const std::byte> bytes) noexcept {
  TRY(reserve(gl, buffer, bytes.size()));
  return OpenGL::writeBuffer(gl, buffer, bytes);
}

struct UploadedText {
  // Becomes the instance count of the text draw.
  std::uint32_t count;
  // Whether any record is a glyph of the colour atlas.
  bool color;
};

// Every row's records one after the other, the cursor lists included.
Result<UploadedText> uploadText(Gl& gl, OpenGL::Buffer& buffer, const CellContents& contents) noexcept {
  // Counting first lets the buffer be sized once, before any list is written into it.
  std::size_t count = 0;
  bool color = false;
  for (const CellContents::TextList& list : contents.lists()) {
    count += list.items().size();
    for (const CellText& text : list.items()) color = color || text.atlas != 0;
  }
  TRY(reserve(gl, buffer, count * sizeof(CellText)));
  // This binding point exists for copying and leaves the bindings used for drawing alone.
  gl.bindBuffer(GL_COPY_WRITE_BUFFER, buffer.buffer.name());
  std::size_t offset = 0;
  for (const CellContents::TextList& list : contents.lists()) {
    const std::span<const CellText> items = list.items();
    if (items.empty()) continue;
    gl.bufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(items.size_bytes()),
                     items.data());
    // Lists of 1, 3 and 0 records land at records 0 and 1, with a total of 4. Since this is also
    // the drawing order, the first cursor list lies under the rows and the last one over them.
    offset += items.size_bytes();
  }
  gl.bindBuffer(GL_COPY_WRITE_BUFFER, 0);
  // The writes above return nothing, so one check here covers all of them.
  TRY(OpenGL::checkError(gl));
  return UploadedText{static_cast<std::uint32_t>(count), color};
}

// Takes every recorded error; whether there was one.
bool takeErrors(Gl& gl) noexcept {
  // GL may hold several error flags and each call clears just one, so the loop goes on until none
  // is left.
  bool any = false;
  while (gl.getError() != GL_NO_ERROR) any = true;
  return any;
}

}  // namespace

Result<void> Renderer::startPresenting(const PresentSetup& setup) noexcept {
  // The setup is const, and two of its values come from the renderer's own configuration instead.
  PresentSetup configured = setup;
  configured.display_p3 = config_.display_p3;
  // A contrast ratio of 1 is the lowest there is and asks for no adjustment.
  configured.min_contrast = config_.min_contrast > 1;
  TRY(presenter_.start(configured, allocator_));
  images_.max_texture_size = setup.context->maxTextureSize();
  // Known before the first draw, so the renderer thread's draw timer runs
  // from the start.
  frame_.custom_shaders_loaded = presenter_.shaders_->hasCustomShaders();
  return {};
}

Result<void> Renderer::drawFrame(bool sync) noexcept { return draw(sync, true); }

// Returns success without drawing when all frames are in flight, so the caller is not held up.
Result<void> Renderer::drawFrameIfFree() noexcept { return draw(false, false); }

Result<void> Renderer::draw(bool sync, bool wait_for_frame) noexcept {
  std::lock_guard lock(presenter_.drawLock());
  // Kept instead of returned at once, so the scrollbar report goes out under the same lock even if
  // the draw failed or was skipped.
  Result<void> drawn = drawLocked(sync, wait_for_frame);
  presenter_.sendScrollbarReport(frame_.scrollbar, frame_.scrollbar_changed);
  return drawn;
}

Result<void> Renderer::drawLocked(bool sync, bool wait_for_frame) noexcept {
  Presenter& p = presenter_;
  Gl& gl = *p.setup_.gl;
  SwapChain& chain = p.swap_chain_;

  const std::uint32_t max_size = p.setup_.context->maxTextureSize();
  auto [width, height] = p.setup_.layer->pixelSize();
  width = std::min(width, max_size);
  height = std::min(height, max_size);
  // An empty layer is not an error. `cells_rebuilt_` stays set, so the cells are drawn once the
  // layer has a size.
  if (width == 0 || height == 0) return {};

  const bool custom = p.shaders_ && p.shaders_->hasCustomShaders();
  const bool same_size = p.screen_known_ && p.screen_.screen_width == width && p.screen_.screen_height == height;
  // Nothing new to show. Custom shaders draw anyway because their picture can change with time,
  // and a synchronous draw is never skipped.
  if (same_size && !cells_rebuilt_ && !custom && !sync) return {};
  // Only this thread takes frames: one free now is still free below.
  if (!wait_for_frame && chain.in_flight.freeFrames() == 0) return {};
  // Cleared only past the early returns above, so a skipped draw leaves the rebuilt cells for the
  // next one.
  cells_rebuilt_ = false;
  if (!same_size) {
    p.screen_.screen_width = width;
    p.screen_.screen_height = height;
    p.screen_.cell_width = grid_->metrics().cell_width;
    p.screen_.cell_height = grid_->metrics().cell_height;
    p.screen_known_ = true;
    applyScreenSize(uniforms_, p.screen_, contents_.cols(), contents_.rows());
  }

  // The chain can end before the wait or during it; the missing frame below covers the second
  // case.
  if (chain.defunct.load(std::memory_order_acquire)) return fail(Error::Defunct);
  const std::optional<platform::FrameSemaphore::Frame> taken = chain.in_flight.wait();
  if (!taken) return fail(Error::Defunct);
  // From here to the commit, each return gives the permit back.
  PermitGuard permit(chain, *taken);
  // Taken only once the permit is: the embedder may give a permit back
  // while it waits for the context to make a surface of its own.
  const RenderContext::Current current(*p.setup_.context);
  TRY(current.made());
  // A parked completion thread had completed every frame: the wait above
  // never needed it.
  TRY(p.resumeCompletion());
  SwapFrame& frame = chain.frames[*taken];
  if (frame.release_fence != nullptr) {
    // The embedder's last read of the target, on the GPU.
    gl.waitSync(frame.release_fence, 0, GL_TIMEOUT_IGNORED);
    // GL puts off the deletion while the wait above still needs the fence. Clearing the pointer
    // keeps the next turn of this frame from waiting on it again.
    gl.deleteSync(frame.release_fence);
    frame.release_fence = nullptr;
  }

  // The exchange stands on the left so that it runs each time and clears the request. If building
  // fails, `shaders_` stays empty and the next draw tries again.
  if (std::exchange(p.reload_shaders_, false) || !p.shaders_) {
    p.shaders_.reset();
    p.shaders_ = TRY(p.setup_.context->shaders(gl, p.setup_.shaderVariant(), p.setup_.custom_shaders, allocator_));
  }
  // Asked again because the shaders may have been replaced since the check at the top.
  const bool has_custom = p.shaders_->hasCustomShaders();
  frame_.custom_shaders_loaded = has_custom;
  const OpenGL::PixelFormat format = OpenGL::targetPixelFormat(p.setup_.alpha_blending);

  bool custom_sized = true;
  if (has_custom && !frame.custom) {
    frame.custom.emplace(TRY(OpenGL::initCustomShaderState(gl, format)));
    // Fresh textures must be sized even when the target already fits.
    custom_sized = false;
  } else if (!has_custom) {
    frame.custom.reset();
  }

  // Each frame of the chain checks this on its own turn, so after a resize the targets are
  // replaced one by one.
  const bool new_target = !frame.target || frame.target->width() != width || frame.target->height() != height ||
                          frame.target_generation != chain.target_generation;
  // Sized before the target is replaced: if this fails for a new target, the frame still has its
  // old one and the next draw finds the mismatch again.
  if (frame.custom && (new_target || !custom_sized)) {
    TRY(OpenGL::resizeCustomShaderTextures(gl, *frame.custom, format, width, height));
  }
  if (new_target) {
    frame.target = TRY(OpenGL::initTarget(gl, format, width, height));
    frame.target_generation = chain.target_generation;
  }

  // A background image that cannot be uploaded is dropped, and the frame
  // drawn without it.
  if (Result<void> uploaded = background_image_.upload(gl, allocator_); !uploaded) {
    log(Level::warning, "renderer_image", "error uploading image to GPU err={}", uploaded.error());
  }
  const OpenGL::Texture* const bg_image = background_image_.readyTexture();
  images_.uploadAndRelease(gl);

  if (has_custom) {
    p.shader_clock_.frame(frame_.custom_shader_uniforms, Clock::now(), width, height, contents_, p.screen_, focused_);
    TRY(OpenGL::writeBuffer(gl, frame.custom->uniforms, std::as_bytes(std::span(&frame_.custom_shader_uniforms, 1))));
  }

  TRY(upload(gl, frame.uniforms, std::as_bytes(std::span(&uniforms_, 1))));
  TRY(upload(gl, frame.cell_bg, std::as_bytes(contents_.backgrounds())));
  TRY(collectBgRuns(allocator_, contents_.backgrounds(), contents_.cols(), bg_runs_));
  // Without runs the buffer is left as it is, and the draw below has zero instances.
  if (!bg_runs_.empty()) TRY(upload(gl, frame.cell_bg_runs, std::as_bytes(bg_runs_.items())));
  const UploadedText text = TRY(uploadText(gl, frame.cell_text, contents_));
  if (bg_image != nullptr) TRY(upload(gl, frame.bg_image, std::as_bytes(std::span(&bg_image_record_, 1))));

  {
    // Held only while the atlases are copied, and shared so that other readers can go on. The text
    // records are uploaded already, so the glyphs they point to are in the atlases by now.
    std::shared_lock atlas_lock(grid_->lock());
    TRY(syncAtlas(gl, allocator_, grid_->grayscaleAtlas(), frame.grayscale_atlas));
    TRY(syncAtlas(gl, allocator_, grid_->colorAtlas(), frame.color_atlas));
  }

  const OpenGL::Shaders& shaders = *p.shaders_;
  const std::array<const OpenGL::Buffer*, 1> backgrounds{&frame.cell_bg};
  // Without an image the window background is the clear colour when that
  // gives the same pixels, which spares a full-screen pass.
  const std::optional<std::array<double, 4>> background =
      bg_image == nullptr ? backgroundClearColor(uniforms_) : std::nullopt;
  // With custom shaders the scene goes to a texture that the passes at the end can read; otherwise
  // straight to the target. Without a clear colour the pass starts from transparent black.
  OpenGL::beginRenderPass(gl, {.target = frame.custom ? &frame.custom->back : &*frame.target,
                               .clear = true, .clear_color = background.value_or(std::array<double, 4>{})});
  if (bg_image != nullptr) {
    const std::array<const OpenGL::Buffer*, 1> record{&frame.bg_image};
    const std::array<const OpenGL::Texture*, 1> textures{bg_image};
    const std::array<const OpenGL::Sampler*, 1> samplers{&background_image_.sampler()};
    OpenGL::drawStep(gl, {.pipeline = &shaders.bg_image, .uniforms = &frame.uniforms, .buffers = record,
                          .textures = textures, .samplers = samplers, .vertex_count = 3, .instance_count = 1});
  } else if (!background) {
    // Reached when there is no image and the background could not be expressed as a clear colour.
    OpenGL::drawStep(gl, {.pipeline = &shaders.bg_color, .uniforms = &frame.uniforms, .buffers = backgrounds,
                          .vertex_count = 3, .instance_count = 1});
  }
  const auto drawImages = [&](ImageState::Layer layer) {
    images_.drawImagePlacements(gl, shaders.image, frame.uniforms, layer);
  };
  // Images and cells are drawn from back to front, so the order of these calls decides what covers
  // what.
  drawImages(ImageState::Layer::below_bg);
  const std::array<const OpenGL::Buffer*, 1> bg_runs{&frame.cell_bg_runs};
  // One quad of four corners for each run of backgrounds, not for each cell.
  OpenGL::drawStep(gl, {.pipeline = &shaders.cell_bg, .uniforms = &frame.uniforms, .buffers = bg_runs,
                        .primitive = OpenGL::Primitive::triangle_strip, .vertex_count = 4,
                        .instance_count = static_cast<std::uint32_t>(bg_runs_.size())});
  drawImages(ImageState::Layer::below_text);
  const std::array<const OpenGL::Buffer*, 2> text_buffers{&frame.cell_text, &frame.cell_bg};
  const std::array<const OpenGL::Texture*, 2> atlases{&frame.grayscale_atlas.texture, &frame.color_atlas.texture};
  // The simpler pipeline serves frames without a colour glyph; both atlases are bound either way.
  OpenGL::drawStep(gl, {.pipeline = text.color ? &shaders.cell_text : &shaders.cell_text_grayscale,
                        .uniforms = &frame.uniforms, .buffers = text_buffers, .textures = atlases,
                        .primitive = OpenGL::Primitive::triangle_strip, .vertex_count = 4,
                        .instance_count = text.count});
  drawImages(ImageState::Layer::above_text);
  drawImages(ImageState::Layer::overlay);

  if (frame.custom) {
    OpenGL::CustomShaderState& state = *frame.custom;
    const std::span<const OpenGL::Pipeline> passes = shaders.post_pipelines.items();
    // Each pass reads `back` and writes `front`, then the two swap. With two passes, the first
    // reads the scene and writes `front`, which becomes `back`; the second reads that and writes
    // the target.
    for (std::size_t i = 0; i < passes.size(); ++i) {
      const bool last = i + 1 == passes.size();
      OpenGL::beginRenderPass(gl, {.target = last ? &*frame.target : &state.front, .clear = true});
      const std::array<const OpenGL::Texture*, 1> read{&state.back.texture};
      const std::array<const OpenGL::Sampler*, 1> samplers{&state.sampler};
      OpenGL::drawStep(gl, {.pipeline = &passes[i], .uniforms = &state.uniforms, .textures = read,
                            .samplers = samplers, .vertex_count = 3, .instance_count = 1});
      std::swap(state.front, state.back);
    }
  }

  // GL errors do not stop the frame here: it is committed with a mark, so its permit still comes
  // back through completion.
  bool encoding_failed = takeErrors(gl);
  if (p.injected_errors_.load() > 0) {
    p.injected_errors_.fetch_sub(1);
    encoding_failed = true;
  }
  // Signalled once the GPU has finished all the commands above.
  const GLsync fence = gl.fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (fence == nullptr) return fail(OpenGL::reportError("fence not made"));
  // Sends the fence to the GPU; left in this context's queue, it might never signal to a thread
  // that waits for it.
  gl.flush();
  // Set before the commit, since completion may give the permit back at once and the guard must
  // not do so a second time.
  permit.committed();
  LayerContents* shown =
      p.commit({.fence = fence, .frame = *taken, .encoding_failed = encoding_failed, .sync = sync});
  // Null means that there is nothing to show from this call, which is still a success.
  if (shown == nullptr) return {};
  PresentLayer& layer = *p.setup_.layer;
  // Such a layer is handed the contents through its own queueing call instead of being changed
  // from this thread.
  if (layer.showsOnMainThreadOnly()) {
    layer.postPresent(shown);
  } else {
    layer.present(shown);
  }
  return {};
}

}  // namespace nimbrel::renderer::generic
