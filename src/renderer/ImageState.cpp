/*
 * Keeps the images a renderer shows and the list of places where they appear, from terminal state
 * to draw calls. For a frame, prepKittyGraphics rebuilds the placement list and copies new or
 * changed pixels into the image table, uploadAndRelease turns those into textures and erases
 * images marked for unload, and drawImagePlacements draws one layer from the sorted list. That
 * order matters, since an image whose pixels still wait for upload is not drawn. Placements refer
 * to images by key, so a failed image costs a warning and its own placements, not the frame.
 */
#include "renderer/ImageState.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/log/Log.h"
#include "renderer/RenderPass.h"
#include "renderer/VirtualPlacement.h"
#include "terminal/Terminal.h"
#include "terminal/kitty/Graphics.h"

namespace nimbrel::renderer {
namespace {

namespace kitty = terminal::kitty::graphics;
using platform::gpu::Gl;

// A z strictly less than this puts a placement in the below_bg layer; exactly this value still
// counts as below_text.
constexpr std::int32_t below_bg_z = -1'073'741'824;

PixelFormat pixelFormatOf(kitty::Transmission::Format format) noexcept {
  using Format = kitty::Transmission::Format;
  switch (format) {
    case Format::rgb: return PixelFormat::rgb;
    case Format::gray: return PixelFormat::gray;
    case Format::gray_alpha: return PixelFormat::gray_alpha;
    case Format::rgba:
    case Format::png: break;  // stored decoded, as rgba
  }
  return PixelFormat::rgba;
}

// `what` is put directly before the key and so must bring its own trailing space.
void warnAboutKey(fmt::string_view what, ImageKey key) noexcept {
  if (key.kind == ImageKey::Kind::overlay) {
    log(Level::warning, "renderer_image", "{}image_id=overlay", what);
  } else {
    log(Level::warning, "renderer_image", "{}image_id={}", what, key.id);
  }
}

// Halves away from zero; nullopt when the value does not fit.
std::optional<std::uint32_t> roundedSize(double value) noexcept {
  const double rounded = std::round(value);
  // Written as a negation so that NaN, for which every comparison is false, is refused too.
  if (!(rounded >= 0) || rounded > double(std::numeric_limits<std::uint32_t>::max())) return std::nullopt;
  return static_cast<std::uint32_t>(rounded);
}

struct ScreenSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The size on screen of `placement`: its source size, scaled to the rows
// and columns it asks for. Nothing when a side would be 0.
std::optional<ScreenSize> sizeOnScreen(const kitty::Placement& placement, const kitty::Image& image,
                                       std::uint32_t cell_width, std::uint32_t cell_height) noexcept {
  const double width = placement.source_width != 0 ? placement.source_width : image.width;
  const double height = placement.source_height != 0 ? placement.source_height : image.height;
  std::optional<std::uint32_t> w = roundedSize(width);
  std::optional<std::uint32_t> h = roundedSize(height);
  // One given side fixes the other through the source's aspect ratio: a 200x100 source over 3 rows
  // of 20 pixels becomes 60 high and 200 / 100 * 60 = 120 wide.
  if (placement.rows != 0 && placement.columns == 0) {
    const double rows_height = double(placement.rows) * cell_height;
    h = roundedSize(rows_height);
    // A source without height has no ratio to scale by, so it gets no size instead of a division
    // by zero.
    w = height == 0 ? std::nullopt : roundedSize(width / height * rows_height);
  } else if (placement.columns != 0 && placement.rows == 0) {
    const double columns_width = double(placement.columns) * cell_width;
    w = roundedSize(columns_width);
    h = width == 0 ? std::nullopt : roundedSize(height / width * columns_width);
  } else if (placement.columns != 0) {
    // With rows and columns both given the image is stretched to fill them, and its own ratio is
    // not kept.
    w = roundedSize(double(placement.columns) * cell_width);
    h = roundedSize(double(placement.rows) * cell_height);
  }
  if (!w || !h || *w == 0 || *h == 0) return std::nullopt;
  return ScreenSize{*w, *h};
}

// A requested source width or height, 0 for all there is, within the
// image's `left` pixels past the source's start: more would show pixels of
// the texture's other side.
std::uint32_t sourceExtent(std::uint32_t requested, std::uint32_t left) noexcept {
  // With an image 100 wide and a source starting at 80, `left` is 20, so a request for 50 is cut
  // to 20.
  return requested == 0 ? left : std::min(requested, left);
}

}  // namespace

// Only records the wish; the entry is erased by the next uploadAndRelease. Each live state has its
// own unload state, which lets drawable go on showing a texture that was ready. A state that is
// already an unload state stays as it is, so marking twice does no harm.
void Image::markForUnload() noexcept {
  switch (state_) {
    case State::pending: state_ = State::unload_pending; break;
    case State::replace: state_ = State::unload_replace; break;
    case State::ready: state_ = State::unload_ready; break;
    default: break;
  }
}

// Overwrites whatever state was there, so an image marked for unload comes back to life when new
// pixels arrive. Pixels that were still waiting are dropped in favour of the new ones.
void Image::markForReplace(PendingPixels pending) noexcept {
  pending_ = std::move(pending);
  state_ = texture_ ? State::replace : State::pending;
}

// May be called repeatedly: after the first success the format is rgba and convertToRgba returns
// at once.
Result<void> Image::prepForUpload(Allocator& allocator) noexcept {
  if (!pending_) return {};
  return convertToRgba(allocator, pending_->pixels, pending_->format);
}

// A failure at either step returns before anything is reset, so the pixels and the state stay as
// they were and the caller decides what follows.
Result<void> Image::upload(Gl& gl, Allocator& allocator) noexcept {
  if (!pending_) return {};
  TRY(prepForUpload(allocator));
  texture_ = TRY(OpenGL::initTexture(gl, OpenGL::PixelFormat::rgba8_unorm_srgb, pending_->width, pending_->height,
                                     pending_->pixels.bytes()));
  // The pixels are given up only now that the texture has been made from them.
  pending_.reset();
  state_ = State::ready;
  return {};
}

const OpenGL::Texture* Image::drawable() const noexcept {
  // In the replace state a texture exists but holds the former picture, so it is withheld until
  // the new upload succeeds.
  const bool shown = state_ == State::ready || state_ == State::unload_ready;
  return shown && texture_ ? &*texture_ : nullptr;
}

ImageState::ImageState(Allocator& allocator) noexcept
    : allocator_(allocator), images_(StdAllocator<Table::value_type>(allocator)) {}

// The lists are handed the allocator on each call, so they are released here by hand, with the
// same one that append uses.
ImageState::~ImageState() {
  kitty_placements_.release(allocator_);
  overlay_placements.release(allocator_);
}

const Image* ImageState::find(ImageKey key) const noexcept {
  const auto found = images_.find(key);
  return found == images_.end() ? nullptr : &found->second;
}

void ImageState::markForUnload(ImageKey key) noexcept {
  if (const auto found = images_.find(key); found != images_.end()) found->second.markForUnload();
}

// Brings the table entry for `key` to the pixels sent at `time`, ready for uploadAndRelease but
// without touching the GPU. An error means that these pixels will not be shown; a caller must then
// add no placement for them.
Result<void> ImageState::prepImage(Allocator& allocator, ImageKey key, TransmitTime time,
                                   std::span<const std::byte> pixels, std::uint32_t width, std::uint32_t height,
                                   PixelFormat format) noexcept {
  // Its upload would fail at every frame.
  if (max_texture_size != 0 && (width > max_texture_size || height > max_texture_size)) {
    return fail(Error::DimensionsTooLarge);
  }
  const auto found = images_.find(key);
  // The same transmit time means the same pixels, so an image shown in many places or over many
  // frames is copied once.
  if (found != images_.end() && found->second.transmit_time == time) return {};

  // Widened before multiplying, because 70000 x 70000 pixels already exceed 32 bits.
  const std::uint64_t size = std::uint64_t{width} * height * bytesPerPixel(format);
  // first() must not be asked for more than the span holds, hence the minimum; bytes beyond the
  // image's size are left out of the copy.
  Result<PixelBuffer> copied = PixelBuffer::copy(allocator, pixels.first(std::min<std::uint64_t>(size, pixels.size())));
  if (!copied) {
    // The entry still holds the earlier transmission, which must not stand in for the new one.
    if (found != images_.end()) found->second.markForUnload();
    return fail(copied.error());
  }
  PendingPixels pending{std::move(*copied), width, height, format};
  Image* image = nullptr;
  if (found != images_.end()) {
    image = &found->second;
    image->markForReplace(std::move(pending));
  } else {
    // Inserting may throw when memory runs out, and this function is noexcept, so the exception is
    // turned into an error result here.
    TRY(catchOutOfMemory([&] { image = &images_.try_emplace(key, std::move(pending)).first->second; }));
  }
  // Converting now leaves uploadAndRelease only the texture to make, as its own conversion call
  // then finds rgba.
  if (auto prepared = image->prepForUpload(allocator); !prepared) {
    log(Level::warning, "renderer_image", "error preparing image for upload err={}", prepared.error());
    image->markForUnload();
    return fail(Error::ImageConversionError);
  }
  // Set last, so that a replacement that failed above is not mistaken for a finished one by the
  // time check.
  image->transmit_time = time;
  return {};
}

// Rebuilds the placement list from nothing, in two passes: placements with a position of their
// own, then virtual ones, which appear wherever placeholder cells stand in the viewport. A
// placement that fails is logged and left out while the others go on. The sort at the end is
// required before any layer is drawn.
void ImageState::prepKittyGraphics(Allocator& allocator, terminal::Terminal& terminal,
                                   std::span<const terminal::RenderSnapshot::SnapshotRow> viewport,
                                   std::uint32_t renderer_cell_width, std::uint32_t renderer_cell_height) noexcept {
  kitty_placements_.clear();
  kitty_virtual_ = false;
  terminal::Screen& screen = terminal.screen();
  kitty::ImageStorage& storage = screen.kitty_images;

  for (auto& [key, image] : images_) {
    // Only kitty images are checked against the storage; overlay images are not kept there and
    // would otherwise all be dropped.
    if (key.kind == ImageKey::Kind::kitty && storage.image(key.id) == nullptr) image.markForUnload();
  }

  const terminal::PageList& pages = screen.pages;
  const std::optional<terminal::point::Point> top =
      pages.pointFromPin(terminal::point::Tag::screen, pages.topLeftPin(terminal::point::Tag::viewport));
  const std::uint64_t first_row = top ? top->y : 0;
  // Both bounds are inclusive and count from the top of the screen's rows: with the viewport
  // starting at row 100 and 24 rows high, the last one is 123.
  const std::uint64_t last_row = first_row + pages.rows - 1;
  const kitty::CellGeometry geometry = kitty::cellGeometry(terminal);
  const std::uint32_t cell_width = geometry.cellWidth();
  const std::uint32_t cell_height = geometry.cellHeight();

  for (const auto& [placement_key, placement] : storage.placements()) {
    if (placement.isVirtual()) {
      kitty_virtual_ = true;
      continue;
    }
    const kitty::Image* image = storage.image(placement_key.image_id);
    if (image == nullptr) {
      log(Level::warning, "renderer_image", "missing image for placement, ignoring image_id={}",
          placement_key.image_id);
      continue;
    }
    // Until the terminal knows its pixel size nothing has a size in cells.
    if (cell_width == 0 || cell_height == 0) continue;
    const std::optional<kitty::PlacementRect> rect = placement.rect(*image, geometry);
    if (!rect) continue;
    const auto rect_top = pages.pointFromPin(terminal::point::Tag::screen, rect->top_left);
    const auto rect_bottom = pages.pointFromPin(terminal::point::Tag::screen, rect->bottom_right);
    // Keeps partial overlap: a rectangle over rows 95 to 102 meets a viewport of 100 to 123 and
    // gets y = -5 below, which is why y is signed.
    if (!rect_top || !rect_bottom || rect_top->y > last_row || rect_bottom->y < first_row) continue;

    // The lambda gives TRY a function to return from, so an error ends this placement and not the
    // whole loop.
    const Result<void> added = [&]() -> Result<void> {
      TRY(prepImage(allocator, ImageKey::kitty(image->image_id), image->transmit_time,
                    std::as_bytes(image->data.bytes()), image->width, image->height, pixelFormatOf(image->format)));
      const std::optional<ScreenSize> size = sizeOnScreen(placement, *image, cell_width, cell_height);
      // A size of zero is no error; the placement just does not appear.
      if (!size) return {};
      // Clamped to the image so that the subtractions that give the remaining extent below cannot
      // wrap. A source starting at or past the edge leaves an extent of 0.
      const std::uint32_t source_x = std::min(placement.source_x, image->width);
      const std::uint32_t source_y = std::min(placement.source_y, image->height);
      return kitty_placements_.append(
          allocator_,
          {.image = ImageKey::kitty(image->image_id),
           .x = rect->top_left.x,
           .y = static_cast<std::int32_t>(std::int64_t(rect_top->y) - std::int64_t(first_row)),
           .z = placement.z,
           .width = size->width,
           .height = size->height,
           .cell_offset_x = placement.x_offset,
           .cell_offset_y = placement.y_offset,
           .source_x = source_x,
           .source_y = source_y,
           .source_width = sourceExtent(placement.source_width, image->width - source_x),
           .source_height = sourceExtent(placement.source_height, image->height - source_y)});
    }();
    if (!added) log(Level::warning, "renderer_image", "error preparing kitty placement err={}", added.error());
  }

  // The viewport is scanned only if the loop above met a virtual placement, since placeholder
  // cells have nothing to show without one.
  if (kitty_virtual_) {
    for (std::size_t y = 0; y < viewport.size(); ++y) {
      // The row's flag spares a scan of its cells when it holds no placeholder.
      if (!viewport[y].raw.kittyPlaceholder()) continue;
      scanPlaceholderRow(viewport[y], placeholder_diacritics, [&](const PlaceholderRun& run) {
        // Runs are measured with the renderer's cell size, while the placements above use the cell
        // size from the terminal's geometry.
        addVirtualRun(allocator, storage, run, static_cast<std::uint16_t>(y), renderer_cell_width,
                      renderer_cell_height);
      });
    }
  }

  sortKittyPlacements();
  storage.dirty = false;
}

// Turns one run of placeholder cells in viewport row `y` into at most one placement. The run names
// an image and perhaps a placement; both must be in the storage, or the run is logged and skipped.
void ImageState::addVirtualRun(Allocator& allocator, const kitty::ImageStorage& storage, const PlaceholderRun& run,
                               std::uint16_t y, std::uint32_t cell_width, std::uint32_t cell_height) noexcept {
  const std::uint32_t image_id = run.imageId();
  const kitty::Image* image = storage.image(image_id);
  if (image == nullptr) {
    log(Level::warning, "renderer_image", "missing image for virtual placement, ignoring image_id={}", image_id);
    return;
  }
  const kitty::Placement* placement = nullptr;
  // A run that names its placement needs an exact match. One that does not takes the first virtual
  // placement of its image in the storage's own order.
  if (run.placement_id) {
    const auto found = storage.placements().find(kitty::PlacementKey{image_id, *run.placement_id, true});
    if (found != storage.placements().end()) placement = &found->second;
  } else {
    const auto found = std::ranges::find_if(storage.placements(), [&](const auto& entry) {
      return entry.first.image_id == image_id && entry.second.isVirtual();
    });
    if (found != storage.placements().end()) placement = &found->second;
  }
  if (placement == nullptr) {
    log(Level::warning, "renderer_image", "error rendering virtual placement err={}",
        Error::PlacementMissingPlacement);
    return;
  }
  if (cell_width == 0 || cell_height == 0) return;
  const Result<std::optional<ImagePlacement>> record =
      virtualPlacementRecord(run, y, *image, *placement, cell_width, cell_height);
  if (!record) {
    log(Level::warning, "renderer_image", "error rendering virtual placement err={}", record.error());
    return;
  }
  // An empty record is a valid answer, not a failure: this run has nothing to draw.
  if (!*record) return;
  // Comes before the append, so that no record is listed for an image that could not be prepared.
  // Several runs of one image cost one copy, thanks to the transmit time check.
  Result<void> added = prepImage(allocator, ImageKey::kitty(image_id), image->transmit_time,
                                 std::as_bytes(image->data.bytes()), image->width, image->height,
                                 pixelFormatOf(image->format));
  if (added) added = kitty_placements_.append(allocator_, **record);
  if (!added) log(Level::warning, "renderer_image", "error preparing kitty placement err={}", added.error());
}

// Sorting by z first makes each layer one contiguous stretch, so two indices are enough to split
// the list. With z values -2000000000, -5, 0 and 7 the ends are 1 and 2: one record below the
// background, one below the text and two above it. Within one z, records of the same image come to
// stand together.
void ImageState::sortKittyPlacements() noexcept {
  const std::span<ImagePlacement> records = kitty_placements_.items();
  std::ranges::sort(records, [](const ImagePlacement& a, const ImagePlacement& b) {
    return std::tuple(a.z, a.image.kind, a.image.id) < std::tuple(b.z, b.image.kind, b.image.id);
  });
  // Index of the first record whose z is not less than the given one, or the list's length if
  // there is none. The binary search relies on the sort above.
  const auto first_with_z = [&](std::int32_t z) {
    return static_cast<std::uint32_t>(
        std::ranges::lower_bound(records, z, {}, &ImagePlacement::z) - records.begin());
  };
  kitty_bg_end_ = first_with_z(below_bg_z);
  kitty_text_end_ = first_with_z(0);
}

// Images marked since the last call are erased before any upload of theirs is tried, so no texture
// is made for an image about to go.
void ImageState::uploadAndRelease(Gl& gl) noexcept {
  for (auto it = images_.begin(); it != images_.end();) {
    Image& image = it->second;
    if (image.markedForUnload()) {
      // erase hands back the next entry; the plain increment at the end of the loop would use an
      // iterator that is no longer valid.
      it = images_.erase(it);
      continue;
    }
    if (image.state() == Image::State::pending || image.state() == Image::State::replace) {
      if (auto uploaded = image.upload(gl, allocator_); uploaded) {
        ++uploads_;
      } else {
        log(Level::warning, "renderer_image", "error uploading image to GPU err={}", uploaded.error());
        // Left pending it would fail again at every frame.
        image.markForUnload();
      }
    }
    ++it;
  }
}

// Views into the list, good only until it is next changed. The cut points come from the last sort,
// so appending without sorting again would put records in the wrong layer.
std::span<const ImagePlacement> ImageState::layerPlacements(Layer layer) const noexcept {
  const std::span<const ImagePlacement> records = kitty_placements_.items();
  switch (layer) {
    case Layer::below_bg: return records.first(kitty_bg_end_);
    case Layer::below_text: return records.subspan(kitty_bg_end_, kitty_text_end_ - kitty_bg_end_);
    case Layer::above_text: return records.subspan(kitty_text_end_);
    case Layer::overlay: break;
  }
  return overlay_placements.items();
}

// Draws the layer's records in list order, so a higher z lands on top. A record whose image is
// gone or not yet uploaded is logged and skipped.
void ImageState::drawImagePlacements(Gl& gl, const OpenGL::Pipeline& pipeline, const OpenGL::Buffer& uniforms,
                                     Layer layer) noexcept {
  for (const ImagePlacement& record : layerPlacements(layer)) {
    const Image* image = find(record.image);
    if (image == nullptr) {
      warnAboutKey("image not found for placement ", record.image);
      continue;
    }
    const OpenGL::Texture* texture = image->drawable();
    if (texture == nullptr) {
      warnAboutKey("image not ready for placement ", record.image);
      continue;
    }
    // One such vertex describes the whole placement, not a corner of it.
    const ImageVertex vertex{
        .grid_pos = {float(record.x), float(record.y)},
        .cell_offset = {float(record.cell_offset_x), float(record.cell_offset_y)},
        .source_rect = {float(record.source_x), float(record.source_y), float(record.source_width),
                        float(record.source_height)},
        .dest_size = {float(record.width), float(record.height)}};
    // A failure here is a GL error, which fails the frame's encoding.
    Result<OpenGL::Buffer> buffer = OpenGL::initBuffer(gl, sizeof vertex);
    // The buffer belongs to this iteration and holds a single record; when it cannot be made or
    // filled, only this record is skipped.
    if (!buffer || !OpenGL::writeBuffer(gl, *buffer, std::as_bytes(std::span(&vertex, 1)))) continue;
    const std::array<const OpenGL::Buffer*, 1> buffers{&*buffer};
    const std::array<const OpenGL::Texture*, 1> textures{texture};
    // Four vertices as a strip give two triangles, the rectangle that the image fills.
    OpenGL::drawStep(gl, {.pipeline = &pipeline, .uniforms = &uniforms, .buffers = buffers, .textures = textures,
                          .primitive = OpenGL::Primitive::triangle_strip, .vertex_count = 4,
                          .instance_count = 1});
  }
}

}  // namespace nimbrel::renderer
