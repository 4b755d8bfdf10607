#pragma once

// The renderer's images: one texture per kitty image on screen, plus the
// inspector's overlay picture, each moving from pixels in memory to a
// texture and back to nothing; and the records of where they are drawn,
// rebuilt from the terminal's image storage when it changes, in three
// layers by z, with the overlay as a fourth.
//
// Preparation runs on the renderer thread with the terminal lock and the
// draw lock held; upload, release and drawing run in the draw step under
// the draw lock.

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "base/StdAllocator.h"
#include "platform/gpu/Gl.h"
#include "renderer/Buffer.h"
#include "renderer/ImagePixels.h"
#include "renderer/Pipeline.h"
#include "renderer/PlaceholderDiacritics.h"
#include "renderer/PlaceholderRuns.h"
#include "renderer/Texture.h"
#include "terminal/RenderSnapshot.h"
#include "terminal/kitty/ImageStorage.h"

namespace nimbrel::terminal {
class Terminal;
}

namespace nimbrel::renderer {

using TransmitTime = terminal::kitty::graphics::MonotonicTime;

// A kitty image by id, or the one overlay image.
struct ImageKey {
  enum class Kind : std::uint8_t { kitty, overlay };
  Kind kind = Kind::kitty;
  std::uint32_t id = 0;  // kitty only

  static constexpr ImageKey kitty(std::uint32_t id) noexcept { return {Kind::kitty, id}; }
  static constexpr ImageKey overlay() noexcept { return {Kind::overlay, 0}; }
  constexpr bool operator==(const ImageKey&) const = default;
};

struct ImageKeyHash {
  std::size_t operator()(const ImageKey& key) const noexcept {
    return std::hash<std::uint64_t>{}(std::uint64_t(key.kind) << 32 | key.id);
  }
};

// Pixels waiting for the GPU.
struct PendingPixels {
  PixelBuffer pixels;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  PixelFormat format = PixelFormat::rgba;
};

class Image {
 public:
  enum class State : std::uint8_t { pending, replace, ready, unload_pending, unload_ready, unload_replace };

  explicit Image(PendingPixels pending) noexcept : state_(State::pending), pending_(std::move(pending)) {}

  State state() const noexcept { return state_; }
  // To be freed at the next upload pass. An image already marked stays.
  void markForUnload() noexcept;
  // New pixels for the next upload; a texture there is kept (and drawn no
  // more) until they replace it.
  void markForReplace(PendingPixels pending) noexcept;
  // Converts the pending pixels, when there are any, to rgba. OutOfMemory.
  [[nodiscard]] Result<void> prepForUpload(Allocator& allocator) noexcept;
  // Pending pixels into a texture, which replaces one there: ready.
  // MetalFailed, with the image as it was.
  [[nodiscard]] Result<void> upload(platform::gpu::Gl& gl, Allocator& allocator) noexcept;
  bool markedForUnload() const noexcept { return state_ >= State::unload_pending; }
  // The texture to draw: only a ready image, or one to be freed after this
  // frame, is drawn.
  const OpenGL::Texture* drawable() const noexcept;

  std::optional<TransmitTime> transmit_time;

 private:
  State state_;
  std::optional<PendingPixels> pending_;
  std::optional<OpenGL::Texture> texture_;
};

// One image drawn: where, how large, and which of its pixels.
struct ImagePlacement {
  ImageKey image;
  std::uint32_t x = 0;  // column of the top-left cell
  std::int32_t y = 0;   // viewport row of the top-left cell; negative above it
  std::int32_t z = 0;
  std::uint32_t width = 0;  // on screen, in pixels
  std::uint32_t height = 0;
  std::uint32_t cell_offset_x = 0;
  std::uint32_t cell_offset_y = 0;
  std::uint32_t source_x = 0;
  std::uint32_t source_y = 0;
  std::uint32_t source_width = 0;
  std::uint32_t source_height = 0;
};

// The image shader's per-draw record.
struct ImageVertex {
  float grid_pos[2];
  float cell_offset[2];
  float source_rect[4];
  float dest_size[2];
};
static_assert(sizeof(ImageVertex) == 40);

class ImageState {
 public:
  // Below the cell backgrounds, between backgrounds and text, above the
  // text, and the overlay.
  enum class Layer : std::uint8_t { below_bg, below_text, above_text, overlay };

  explicit ImageState(Allocator& allocator) noexcept;
  ~ImageState();
  ImageState(const ImageState&) = delete;
  ImageState& operator=(const ImageState&) = delete;

  // Makes sure the table holds the image of `key` as `pixels` show it at
  // `time`: an entry of the same time is left alone; otherwise the pixels
  // are copied and converted for upload. DimensionsTooLarge, with nothing
  // copied, for an image the GPU cannot hold; OutOfMemory (a new entry is
  // then removed, an existing one marked for unload); ImageConversionError.
  [[nodiscard]] Result<void> prepImage(Allocator& allocator, ImageKey key, TransmitTime time,
                                       std::span<const std::byte> pixels, std::uint32_t width, std::uint32_t height,
                                       PixelFormat format) noexcept;

  // Rebuilds the kitty records from the terminal's image storage for the
  // viewport, prepares the images they show, marks images gone from the
  // storage for unload, and clears the storage's dirty flag. Placements
  // sized in cells use the terminal's cell size, its pixel size over its
  // grid; virtual placements, shown through the placeholder cells of
  // `viewport` (the viewport's rows, top first), use the renderer's
  // `cell_width` × `cell_height`. What cannot be shown is logged and left
  // out.
  void prepKittyGraphics(Allocator& allocator, terminal::Terminal& terminal,
                         std::span<const terminal::RenderSnapshot::SnapshotRow> viewport, std::uint32_t cell_width,
                         std::uint32_t cell_height) noexcept;

  void markForUnload(ImageKey key) noexcept;
  // Frees every image marked for unload and uploads every pending one; an
  // upload that fails is logged and the image marked for unload.
  void uploadAndRelease(platform::gpu::Gl& gl) noexcept;
  // Draws the records of `layer` with the image pipeline into the current
  // pass, one draw each.
  void drawImagePlacements(platform::gpu::Gl& gl, const OpenGL::Pipeline& pipeline, const OpenGL::Buffer& uniforms,
                           Layer layer) noexcept;

  const Image* find(ImageKey key) const noexcept;
  std::size_t imageCount() const noexcept { return images_.size(); }
  std::span<const ImagePlacement> kittyPlacements() const noexcept { return kitty_placements_.items(); }
  std::uint32_t kittyBgEnd() const noexcept { return kitty_bg_end_; }
  std::uint32_t kittyTextEnd() const noexcept { return kitty_text_end_; }
  bool kittyVirtual() const noexcept { return kitty_virtual_; }
  // Textures made since the state was made.
  std::uint64_t uploads() const noexcept { return uploads_; }

  // The overlay's record, kept by the frame update.
  GrowableArray<ImagePlacement> overlay_placements;
  // Images wider or taller are refused; 0 while the GPU is not known.
  std::uint32_t max_texture_size = 0;
  // The combining marks that number placeholder cells, ascending.
  std::span<const char32_t> placeholder_diacritics = placeholderDiacritics();

 private:
  void addVirtualRun(Allocator& allocator, const terminal::kitty::graphics::ImageStorage& storage,
                     const PlaceholderRun& run, std::uint16_t y, std::uint32_t cell_width,
                     std::uint32_t cell_height) noexcept;
  void sortKittyPlacements() noexcept;
  std::span<const ImagePlacement> layerPlacements(Layer layer) const noexcept;

  using Table = std::unordered_map<ImageKey, Image, ImageKeyHash, std::equal_to<>,
                                   StdAllocator<std::pair<const ImageKey, Image>>>;
  Allocator& allocator_;
  Table images_;
  GrowableArray<ImagePlacement> kitty_placements_;
  std::uint32_t kitty_bg_end_ = 0;
  std::uint32_t kitty_text_end_ = 0;
  bool kitty_virtual_ = false;
  std::uint64_t uploads_ = 0;
};

}  // namespace nimbrel::renderer
