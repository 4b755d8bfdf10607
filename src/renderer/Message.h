#pragma once

// What other threads send a surface's renderer thread, and the mailbox it
// reads them from. A message that owns memory carries what frees it, so the
// renderer thread (or the mailbox, for one never read) can let it go.

#include <cstdint>
#include <type_traits>

#include "base/Allocator.h"
#include "base/GridSize.h"
#include "config/Enumerations.h"
#include "font/SharedGridSet.h"
#include "platform/BlockingQueue.h"
#include "renderer/SearchMatches.h"
#include "renderer/generic/DerivedConfig.h"

namespace nimbrel::renderer {

// The setting the renderer thread itself reads, apart from the renderer's.
struct ThreadConfig {
  config::CustomShaderAnimation custom_shader_animation = config::CustomShaderAnimation::true_;
};

// The surface's size in pixels: the screen, one cell, and the padding.
using SurfaceSize = RendererSize;

union Message {
  enum class Tag : std::uint8_t {
    crash = 0,
    focus = 1,
    visible = 2,
    reset_cursor_blink = 3,
    font_grid = 4,
    resize = 5,
    change_config = 6,
    search_viewport_matches = 7,
    search_selected_match = 8,
    inspector = 9,
    macos_display_id = 10,
  };

  Tag tag() const noexcept { return header.tag; }

  struct {
    Tag tag;
  } header;
  // Ends the process, to test crash reporting.
  struct {
    Tag tag = Tag::crash;
  } crash;
  // The grid to draw with from now on, held by the sender; and the sender's
  // share of the grid drawn with so far, which the renderer gives back once
  // it switched (empty when there was none).
  struct {
    Tag tag = Tag::font_grid;
    font::SharedGrid* grid;
    font::SharedGridSet::Ref::Parts old_grid;
  } font_grid;
  // New settings, both freed through `allocator` once taken over.
  struct {
    Tag tag = Tag::change_config;
    Allocator* allocator;
    ThreadConfig* thread;
    generic::DerivedConfig* renderer;
  } change_config;
  // focus, visible and inspector: the new state.
  struct {
    Tag tag;
    bool value;
  } flag;
  struct {
    Tag tag = Tag::resize;
    SurfaceSize size;
  } resize;
  // The matches visible in the viewport, freed through `allocator`.
  struct {
    Tag tag = Tag::search_viewport_matches;
    Allocator* allocator;
    SearchMatches* matches;
  } search_viewport_matches;
  // The selected match, freed through `allocator`; null clears it.
  struct {
    Tag tag = Tag::search_selected_match;
    Allocator* allocator;
    SearchMatch* match;
  } search_selected_match;
  struct {
    Tag tag = Tag::macos_display_id;
    std::uint32_t id;
  } display_id;
};

static_assert(std::is_trivially_copyable_v<Message>);

// Frees what the message owns: the old grid's share of `font_grid`, the
// records of `change_config`.
void dispose(const Message& message) noexcept;

using Mailbox = platform::BlockingQueue<Message, 64>;

}  // namespace nimbrel::renderer
