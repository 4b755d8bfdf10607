#pragma once

// The renderer's state between frames and the step that turns its snapshot
// of the terminal into the records the shaders draw: a background per cell
// and, per row, the glyphs of its text and decorations. Only rows that
// changed are rebuilt. Runs on the renderer thread with the draw lock held,
// never with the terminal lock.

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "font/Shaper.h"
#include "font/SharedGrid.h"
#include "font/shape/TextRun.h"
#include "font/sprite/DrawFunction.h"
#include "renderer/AddGlyph.h"
#include "renderer/BackgroundImage.h"
#include "renderer/CellBgRuns.h"
#include "renderer/CellContents.h"
#include "renderer/CursorStyle.h"
#include "renderer/ImageState.h"
#include "renderer/LinkCellSet.h"
#include "renderer/PreeditCells.h"
#include "renderer/RenderState.h"
#include "renderer/ShapeCache.h"
#include "renderer/Uniforms.h"
#include "renderer/generic/DerivedConfig.h"
#include "renderer/generic/FrameUpdateState.h"
#include "renderer/generic/Presenter.h"
#include "terminal/RenderSnapshot.h"

namespace nimbrel::renderer::generic {

class Renderer {
 public:
  using ColumnRange = terminal::RenderSnapshot::ColumnRange;
  using SnapshotRow = terminal::RenderSnapshot::SnapshotRow;

  // `grid` is shared with the other surfaces of its font configuration and
  // outlives the renderer (or its use, until changeFontGrid).
  Renderer(Allocator& allocator, font::SharedGrid& grid, font::Shaper&& shaper, const DerivedConfig& config) noexcept;
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Brings the contents up to date with the snapshot: all of it after a
  // size change or when the snapshot asks for it, else the dirty rows; then
  // the cursor and the pre-edit. Raises the cells-rebuilt flag.
  // OutOfMemory when the contents cannot take a new size; they keep the
  // previous frame. A failing row is logged and drawn empty.
  [[nodiscard]] Result<void> rebuildCells(const std::optional<Preedit>& preedit, CursorStyle cursor_style,
                                          bool cursor_shown, const LinkCellSet& links) noexcept;

  // Row `y` from the snapshot's row into its backgrounds and list, which
  // the caller has cleared. The columns of `preedit`, on this row, are left
  // to the pre-edit. The errors of shaping and of the run iterator.
  [[nodiscard]] Result<void> rebuildRow(std::uint16_t y, const SnapshotRow& row, std::optional<ColumnRange> preedit,
                                        const LinkCellSet& links) noexcept;

  // Appends the underline sprite of `kind` under cell (x, y).
  [[nodiscard]] Result<void> addUnderline(std::uint16_t x, std::uint16_t y, terminal::Style::Underline kind,
                                          std::array<std::uint8_t, 3> color, std::uint8_t alpha) noexcept;

  terminal::RenderSnapshot& snapshot() noexcept { return snapshot_; }
  const CellContents& contents() const noexcept { return contents_; }
  const Uniforms& uniforms() const noexcept { return uniforms_; }
  // Set by each rebuild; the draw step uploads the contents and lowers it.
  bool cellsRebuilt() const noexcept { return cells_rebuilt_; }
  void clearCellsRebuilt() noexcept { cells_rebuilt_ = false; }
  // The last update's cursor is drawn differently in the two blink phases.
  bool cursorBlinks() const noexcept { return cursor_blinks_; }
  // Without focus the cursor is drawn opaque.
  void setFocus(bool focused) noexcept { focused_ = focused; }

  // Prepares the next frame: copies what it needs from the terminal under
  // the state's lock, then, without it, finds the highlighted links and
  // search matches, redraws the inspector's overlay and rebuilds the cells
  // under the draw lock. `blink_visible` is false during a blinking
  // cursor's off phase. While the terminal holds its output back nothing
  // changes. Errors while the terminal is locked (OutOfMemory) are
  // returned; later ones are logged and the frame goes on.
  [[nodiscard]] Result<void> updateFrame(State& state, bool blink_visible) noexcept;
  // Search results from the search thread, applied at the next update.
  void setSearchMatches(std::optional<SearchMatches> matches) noexcept;
  void setSearchSelected(std::optional<SearchMatch> selected) noexcept;
  // The link patterns, in configuration order.
  void setLinks(std::vector<ConfiguredLink> links) noexcept { frame_.links = std::move(links); }
  FrameUpdateState& frameUpdate() noexcept { return frame_; }
  // Kitty images and the overlay picture: prepared by the update, uploaded
  // and drawn by the draw.
  ImageState& images() noexcept { return images_; }

  // The background image.
  // Reads and decodes the configured file into the slot, to be uploaded at
  // the next draw; without one, the slot empties at the next draw. A file
  // that cannot be opened or read, or is of an unknown or unsupported type,
  // is logged and leaves the slot as it was. Images wider or taller than the
  // largest texture are refused (after startPresenting, which knows it).
  // The decoders' errors: OutOfMemory, Overflow, WuffsError.
  [[nodiscard]] Result<void> loadBackgroundImage() noexcept;
  // Writes the background image record from the stored configuration and
  // counts the write; the constructor writes it first.
  void writeBackgroundImageRecord() noexcept;
  // Takes a new configuration: reloads the background image when either
  // configuration names one, and rewrites the record when its settings
  // differ. The errors of loadBackgroundImage, with `next` stored.
  [[nodiscard]] Result<void> replaceConfig(const DerivedConfig& next) noexcept;
  const DerivedConfig& config() const noexcept { return config_; }
  const BackgroundImage& backgroundImage() const noexcept { return background_image_; }
  const BackgroundImageRecord& backgroundImageRecord() const noexcept { return bg_image_record_; }
  std::uint64_t backgroundImageRecordWrites() const noexcept { return bg_image_record_writes_; }

 private:
  // The decoration sprite drawn over the whole cell (x, y).
  [[nodiscard]] Result<void> addSprite(std::uint16_t x, std::uint16_t y, font::sprite::Sprite sprite,
                                       std::array<std::uint8_t, 3> color, std::uint8_t alpha) noexcept;
  // The run's glyphs, from the cache when it has them.
  [[nodiscard]] Result<std::span<const font::shape::Cell>> shapedCells(const font::shape::TextRun& run) noexcept;
  GlyphSettings glyphSettings() const noexcept;
  // The uniforms that follow the configuration.
  void applyConfigUniforms() noexcept;
  // The parts of updateFrame, in its order.
  void applySearchHighlights(Allocator& frame_allocator) noexcept;
  void rebuildOverlay(std::span<const OverlayFeature> features) noexcept;
  void writeBackgroundColor() noexcept;
  void updateOverlayImage() noexcept;

  Allocator& allocator_;
  font::SharedGrid* grid_;
  font::Shaper shaper_;
  ShapeCache shape_cache_;
  CellContents contents_;
  Uniforms uniforms_;
  terminal::RenderSnapshot snapshot_;
  DerivedConfig config_;
  bool cells_rebuilt_ = false;
  bool focused_ = true;
  bool cursor_blinks_ = false;
  // The row being rebuilt as glyph fitting sees it; kept to save allocating
  // it for every row.
  GrowableArray<GlyphCell> glyph_cells_;
  // The cell backgrounds of the frame being drawn; kept likewise.
  GrowableArray<CellBgRun> bg_runs_;
  // Kept by the per-frame update between frames.
  FrameUpdateState frame_;
  BackgroundImage background_image_;
  BackgroundImageRecord bg_image_record_;
  std::uint64_t bg_image_record_writes_ = 0;
  ImageState images_;
  // The custom shader files the presenter builds after a configuration
  // change: views of config_'s.
  std::vector<config::Path> custom_shader_paths_;

  // Drawing and presenting frames.
 public:
  // Builds the shaders and starts the frame completion thread; see Presenter.
  [[nodiscard]] Result<void> startPresenting(const PresentSetup& setup) noexcept;
  // After startPresenting: draws the contents into the next frame of the
  // swap chain and commits it; a synchronous draw waits until the frame is
  // shown. Without a new size, new cells or custom shaders an asynchronous
  // draw draws nothing; nor does a layer without pixels. Defunct after
  // teardown; MetalFailed and the errors of the shaders and uploads, with
  // the frame's permit given back.
  [[nodiscard]] Result<void> drawFrame(bool sync) noexcept;
  // An asynchronous draw when a frame is free now; else nothing, and the
  // new cells wait for the next draw.
  [[nodiscard]] Result<void> drawFrameIfFree() noexcept;
  Presenter& presenter() noexcept { return presenter_; }

  // What the renderer thread changes between frames; each takes the draw
  // lock.
  // Draws with `grid` from now on: every frame uploads its atlases afresh,
  // the cell size and metrics are the grid's, nothing shaped is reused and
  // the next update rebuilds every row. The caller releases the old grid.
  void changeFontGrid(font::SharedGrid& grid) noexcept;
  // Takes the padding of `size`; its screen and cell sizes stay the layer's
  // and the grid's.
  void setPadding(const RendererSize& size) noexcept;
  // Takes a new configuration, its shaper made first: OutOfMemory (and the
  // shaper's other errors) keep the old configuration and shaper. Then as
  // replaceConfig, with a full rebuild next, and the shaders built again
  // when the blending or the custom shaders changed.
  [[nodiscard]] Result<void> changeConfig(const DerivedConfig& next) noexcept;
  // Hidden: once no frame is in flight, gives back the frames' targets,
  // atlas copies and buffers and the layer's pictures; the next draw draws.
  void releaseTargets() noexcept;
  // Whether the shader set has custom shaders, or will have once the draw
  // a configuration change asked for builds it.
  bool hasCustomShaders() const noexcept { return frame_.custom_shaders_loaded; }

 private:
  [[nodiscard]] Result<void> draw(bool sync, bool wait_for_frame) noexcept;
  [[nodiscard]] Result<void> drawLocked(bool sync, bool wait_for_frame) noexcept;
  // Last: it stops the completion thread before anything it reads goes.
  Presenter presenter_;
};

}  // namespace nimbrel::renderer::generic
