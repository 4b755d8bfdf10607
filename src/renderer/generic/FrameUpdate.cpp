/*
 * Brings the renderer up to date with the terminal for one frame. The terminal's state is first
 * copied into a snapshot under the terminal's mutex; links, search highlights and the overlay are
 * then worked out from that copy with the mutex released. The cells and uniforms are rebuilt last,
 * under the presenter's draw lock. The terminal's mutex is taken before the draw lock where both
 * are held, so code holding the draw lock must not wait for the terminal. Once the copy has
 * succeeded, later failures are logged and the frame goes on without the part that failed.
 */
#include <time.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/Arena.h"
#include "platform/log/Log.h"
#include "renderer/CursorChoice.h"
#include "renderer/CustomShaderColors.h"
#include "renderer/Osc8Links.h"
#include "renderer/generic/Renderer.h"
#include "terminal/PageListNode.h"

namespace nimbrel::renderer::generic {

namespace {

using terminal::RenderSnapshot;

// The row count is part of the identity, so output that adds a row to the same last page also
// counts as new. The list must hold at least one page.
FrameUpdateState::NewestPage newestPage(const terminal::Screen& screen) noexcept {
  const terminal::PageListNode& last = *screen.pages.last;
  return {&last, last.serial, last.page.size.rows};
}

// The offset counts rows from the top of the whole screen, scrollback included: with 100 rows in
// all, 2 visible and the viewport's top at row 40, this gives 100, 40 and 2. A top that has no
// such position gives offset 0.
ScrollbarValues scrollbarOf(const terminal::Screen& screen) noexcept {
  const auto& pages = screen.pages;
  const auto top = pages.pointFromPin(terminal::point::Tag::screen, pages.topLeftPin(terminal::point::Tag::viewport));
  return {.total = pages.total_rows, .offset = top ? top->y : 0, .len = pages.rows};
}

// What the update copies out of the shared state while it holds the lock.
struct Copied {
  // `updateFrame` passes its arena here, so the links must not be kept past the frame.
  explicit Copied(Allocator& allocator) noexcept : links(allocator) {}
  std::optional<Preedit> preedit;
  GrowableArray<PreeditCodepoint> preedit_codepoints;
  GrowableArray<OverlayFeature> overlay_features;
  MouseState mouse;
  ScrollbarValues scrollbar;
  LinkCellSet links;  // the OSC 8 link under the pointer, so far
};

// The bytes of what a frame draws beside its rows: the uniforms and the
// cursor's glyph lists, the first and the last.
std::uint64_t drawnSignature(const Uniforms& uniforms, const CellContents& contents) noexcept {
  // Bytes are folded in one after another, so their order counts as well as their values. The
  // lists between the first and the last are left out: changes to rows are noticed through the
  // snapshot's dirty state instead.
  std::uint64_t hash = 0xcbf29ce484222325;
  const auto mix = [&hash](std::span<const std::byte> bytes) {
    for (const std::byte byte : bytes) hash = (hash ^ std::uint64_t(byte)) * 0x100000001b3;
  };
  mix(std::as_bytes(std::span(&uniforms, 1)));
  const std::span<const CellContents::TextList> lists = contents.lists();
  if (!lists.empty()) {
    mix(std::as_bytes(lists.front().items()));
    mix(std::as_bytes(lists.back().items()));
  }
  return hash;
}

// Refreshes the snapshot and copies the rest of what the frame needs, with
// the terminal locked for no longer than that. False while the terminal
// holds its output back: the previous frame stays. OutOfMemory.
// `prepare_images` runs with the terminal locked and the snapshot fresh.
template <class PrepareImages>
Result<bool> copyFromTerminal(State& state, RenderSnapshot& snapshot, FrameUpdateState& frame, bool follow_output,
                              Allocator& arena, Copied& copied, PrepareImages&& prepare_images) noexcept {
  // Held until the function returns, so `prepare_images` runs under it too.
  const std::unique_lock lock =
      state.lock_waiters != nullptr ? state.lock_waiters->lock(state.mutex) : std::unique_lock(state.mutex);
  terminal::Terminal& terminal = state.terminal;
  // Leaves before `newest_page` is recorded, so output that arrived meanwhile still scrolls the
  // view at the first update after the hold ends.
  if (terminal.modes.get(terminal::Mode::synchronized_output)) return false;
  terminal::Screen& screen = terminal.screen();

  if (follow_output) {
    const FrameUpdateState::NewestPage newest = newestPage(screen);
    // A viewport scrolled back stays put until the newest page changes. The scroll has to come
    // before the snapshot update, or the snapshot and the scrollbar would show the old position.
    if (frame.newest_page != newest) {
      frame.newest_page = newest;
      screen.scroll(terminal::scroll::Active{});
    }
  }

  TRY(snapshot.update(terminal));
  copied.scrollbar = scrollbarOf(screen);

  if (state.preedit) {
    // Grows the array to its full length with blank codepoints, which the copy then overwrites.
    TRY(copied.preedit_codepoints.append(arena, {}, state.preedit->size()));
    std::ranges::copy(*state.preedit, copied.preedit_codepoints.items().begin());
    copied.preedit = Preedit{copied.preedit_codepoints.items()};
  }

  // Must follow the snapshot update: the callback reads the snapshot's dirty state and rows.
  prepare_images(terminal);

  // A failed search may have added some cells already; they are cleared so that no partial link is
  // shown.
  if (auto found = addOsc8Links(screen, snapshot.rows, state.mouse, copied.links); !found) {
    log(Level::warning, "generic_renderer", "error searching for OSC8 links err={}", found.error());
    copied.links.clear();
  }

  if (state.inspector != nullptr) {
    for (const OverlayFeature feature : state.inspector->overlay_features) {
      TRY(copied.overlay_features.append(arena, feature));
    }
  }
  copied.mouse = state.mouse;
  return true;
}

// Adds `matches` to the snapshot's rows with `tag`.
Result<void> applyMatches(RenderSnapshot& snapshot, Allocator& allocator, std::uint8_t tag,
                          std::span<const SearchMatch> matches) noexcept {
  GrowableArray<RenderSnapshot::PageHighlight> highlights;
  for (const SearchMatch& match : matches) {
    TRY(highlights.append(allocator, {.chunks = match.chunks, .start_column = match.start_column,
                                      .end_column = match.end_column}));
  }
  return snapshot.applyHighlights(tag, highlights.items());
}

}  // namespace

// Only records the matches; the flag makes the next `updateFrame` apply them even when the
// terminal has not changed. No value removes the highlights.
void Renderer::setSearchMatches(std::optional<SearchMatches> matches) noexcept {
  frame_.search_matches = std::move(matches);
  frame_.search_changed = true;
}

void Renderer::setSearchSelected(std::optional<SearchMatch> selected) noexcept {
  frame_.search_selected = std::move(selected);
  frame_.search_changed = true;
}

Result<void> Renderer::updateFrame(State& state, bool blink_visible) noexcept {
  if (frame_.update_count >= FrameUpdateState::snapshot_renewal) {
    // A fresh, empty snapshot: the next frame rebuilds everything.
    std::destroy_at(&snapshot_);
    // Uses the renderer's own allocator rather than the frame's arena, because the snapshot lives
    // on between frames.
    std::construct_at(&snapshot_, allocator_);
    frame_.update_count = 0;
  }
  ++frame_.update_count;

  // Everything the frame allocates goes at once, on every return.
  config::Arena arena(allocator_);
  // Declared after the arena, so it is destroyed before the memory it uses.
  Copied copied(arena);
  bool images_changed = false;
  // Called with the terminal's mutex held; the draw lock is taken inside it, and only when images
  // need preparing.
  const auto prepareImages = [&](terminal::Terminal& terminal) {
    // Virtual placements follow the placeholder cells, which any change
    // moves; placed ones follow the rows they are anchored to, which
    // scrolling moves without changing any image.
    const terminal::kitty::graphics::ImageStorage& storage = terminal.screen().kitty_images;
    const bool rows_moved = snapshot_.dirty != RenderSnapshot::Dirty::clean && !storage.placements().empty();
    if (!storage.dirty && !images_.kittyVirtual() && !rows_moved) return;
    images_changed = true;
    std::lock_guard draw(presenter_.drawLock());
    const font::Metrics& metrics = grid_->metrics();
    images_.prepKittyGraphics(allocator_, terminal, snapshot_.rowList(), metrics.cell_width, metrics.cell_height);
  };
  // When output is held back, the cells, the cursor and pending search changes are left for a
  // later update.
  if (!TRY(copyFromTerminal(state, snapshot_, frame_, config_.scroll_to_bottom_on_output, arena, copied,
                            prepareImages))) {
    return {};
  }

  if (!frame_.links.empty()) {
    ViewportText text(arena);
    Result<void> matched = text.build(snapshot_);
    // Adds to the OSC 8 cells already found, so both kinds of link reach the rebuild in one set.
    if (matched) matched = matchLinks(frame_.links, text, copied.mouse, copied.links);
    if (!matched) log(Level::warning, "generic_renderer", "error searching for regex links err={}", matched.error());
  }

  // Has to run before the cells are rebuilt, since it marks the rows whose highlights go away as
  // dirty.
  applySearchHighlights(arena);
  rebuildOverlay(copied.overlay_features.items());

  {
    std::lock_guard draw(presenter_.drawLock());
    const CursorChoice cursor = chooseCursor(snapshot_.cursor, copied.preedit.has_value(), focused_, blink_visible);
    // Chooses again with the opposite blink phase: if the two choices differ, the cursor blinks.
    cursor_blinks_ = chooseCursor(snapshot_.cursor, copied.preedit.has_value(), focused_, !blink_visible) != cursor;
    // The rebuild leaves the snapshot clean.
    const bool snapshot_changed = snapshot_.dirty != RenderSnapshot::Dirty::clean;
    // Remembers whether cells from an earlier update are still waiting to be drawn.
    const bool frame_waiting = cells_rebuilt_;
    // Taken now, as the last draw left them: a draw writes the uniforms of
    // a new screen size itself.
    const std::uint64_t drawn_signature = drawnSignature(uniforms_, contents_);
    if (auto rebuilt = rebuildCells(copied.preedit, cursor.style, cursor.shown, copied.links); !rebuilt) {
      log(Level::warning, "generic_renderer", "error rebuilding GPU cells err={}", rebuilt.error());
    }
    if (copied.scrollbar != frame_.scrollbar) {
      frame_.scrollbar = copied.scrollbar;
      frame_.scrollbar_changed = true;
    }
    // Writes a uniform, so it must come before the signature is taken again below; a changed
    // background alone then still causes a draw.
    writeBackgroundColor();
    updateOverlayImage();
    // A pass that changed no row and no image, and left the cursor and the
    // uniforms as they were, has nothing new to draw: the frame shown stays.
    if (!snapshot_changed && !images_changed && !frame_.overlay &&
        drawnSignature(uniforms_, contents_) == drawn_signature) {
      // Restores the earlier value rather than clearing it, so a frame that was rebuilt but not
      // yet drawn is not lost.
      cells_rebuilt_ = frame_waiting;
    }
    if (frame_.custom_shaders_loaded && snapshot_changed) {
      writeCustomShaderColors(frame_.custom_shader_uniforms, snapshot_,
                              {.cursor_text = config_.cursor.text,
                               .selection_foreground = config_.cell_colors.selection_foreground,
                               .selection_background = config_.cell_colors.selection_background});
    }
  }
  shaper_.endFrame();
  return {};
}

void Renderer::applySearchHighlights(Allocator& frame_allocator) noexcept {
  // With no new search result and no changed row, the highlights already on the rows still hold.
  if (!frame_.search_changed && snapshot_.dirty == RenderSnapshot::Dirty::clean) return;
  frame_.search_changed = false;
  bool cleared = false;
  for (RenderSnapshot::SnapshotRow& row : snapshot_.rowList()) {
    if (row.highlights.empty()) continue;
    row.highlights.clear();
    row.dirty = true;
    cleared = true;
  }
  // Raises only a clean snapshot, so a stronger dirty state is not lowered to partial.
  if (cleared && snapshot_.dirty == RenderSnapshot::Dirty::clean) snapshot_.dirty = RenderSnapshot::Dirty::partial;

  const std::span<const SearchMatch> selected =
      frame_.search_selected ? std::span(&*frame_.search_selected, 1) : std::span<const SearchMatch>{};
  // Tag 1 marks the selected match and tag 0 the whole set; a failure with one does not stop the
  // other.
  if (auto applied = applyMatches(snapshot_, frame_allocator, 1, selected); !applied) {
    log(Level::warning, "generic_renderer", "error updating search selected highlight err={}", applied.error());
  }
  const std::span<const SearchMatch> all =
      frame_.search_matches ? std::span<const SearchMatch>(*frame_.search_matches) : std::span<const SearchMatch>{};
  if (auto applied = applyMatches(snapshot_, frame_allocator, 0, all); !applied) {
    log(Level::warning, "generic_renderer", "error updating search highlights err={}", applied.error());
  }
}

void Renderer::rebuildOverlay(std::span<const OverlayFeature> features) noexcept {
  if (features.empty()) {
    frame_.overlay.reset();
    return;
  }
  const font::Metrics& metrics = grid_->metrics();
  const CellSize cell{metrics.cell_width, metrics.cell_height};
  // Widened before multiplying, so the product is formed in 64 bits: 80 columns of 9 pixels give
  // 720.
  const std::uint64_t width = std::uint64_t(snapshot_.cols) * cell.width;
  const std::uint64_t height = std::uint64_t(snapshot_.rows) * cell.height;
  if (frame_.overlay && frame_.overlay->fits(width, height, cell)) {
    frame_.overlay->clear();
  } else {
    // Dropped before the new one is made, so a failure leaves no overlay rather than one of the
    // wrong size.
    frame_.overlay.reset();
    Result<Overlay> made = Overlay::init(allocator_, width, height, cell);
    if (!made) {
      log(Level::warning, "generic_renderer", "error rebuilding overlay surface err={}", made.error());
      return;
    }
    frame_.overlay.emplace(std::move(*made));
  }
  drawOverlayFeatures(*frame_.overlay, features, snapshot_);
}

void Renderer::updateOverlayImage() noexcept {
  if (!frame_.overlay) {
    images_.markForUnload(ImageKey::overlay());
    return;
  }
  const Overlay& overlay = *frame_.overlay;
  // Emptied first, so if preparing the image fails no placement refers to it.
  images_.overlay_placements.clear();
  const Result<void> updated = [&]() -> Result<void> {
    timespec now{};
    if (::clock_gettime(CLOCK_MONOTONIC_RAW, &now) != 0) return fail(Error::Unsupported);
    // A new time every frame: the overlay is drawn anew each time.
    TRY(images_.prepImage(allocator_, ImageKey::overlay(), {now.tv_sec, now.tv_nsec}, std::as_bytes(overlay.pixels()),
                          overlay.width(), overlay.height(), PixelFormat::rgba_premultiplied));
    // Source and destination sizes are equal, so the overlay is drawn unscaled.
    return images_.overlay_placements.append(allocator_, {.image = ImageKey::overlay(),
                                                          .width = overlay.width(),
                                                          .height = overlay.height(),
                                                          .source_width = overlay.width(),
                                                          .source_height = overlay.height()});
  }();
  if (!updated) log(Level::warning, "generic_renderer", "error updating overlay images err={}", updated.error());
}

void Renderer::writeBackgroundColor() noexcept {
  const terminal::Rgb background = snapshot_.colors.background;
  // The clamp keeps the rounded product within 0 to 255, so it fits the byte: 0.5 gives 127.5,
  // which rounds to 128, and 1.7 gives 255. With background glass the alpha is 0 whatever the
  // opacity.
  const double opacity = std::clamp(config_.cell_colors.background_opacity, 0.0, 1.0);
  const auto alpha = config_.background_glass ? std::uint8_t{0} : std::uint8_t(std::lround(opacity * 255.0));
  uniforms_.bg_color = {background.r, background.g, background.b, alpha};
}

}  // namespace nimbrel::renderer::generic
