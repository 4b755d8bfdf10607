#pragma once

// What other threads send a surface's renderer thread, and the mailbox it
// reads them from. A message that owns memory carries what frees it, so the
// renderer thread (or the mailbox, for one never read) can let it go.

#include <cstdint>
#include <type_traits>

#include "base/Allocator.h"
#include "config/Enumerations.h"
#include "font/SharedGridSet.h"
#include "platform/BlockingQueue.h"
#include "renderer/generic/DerivedConfig.h"

namespace nimbrel::renderer {

// The setting the renderer thread itself reads, apart from the renderer's.
struct ThreadConfig {
  config::CustomShaderAnimation custom_shader_animation = config::CustomShaderAnimation::true_;
};

union Message {
  enum class Tag : std::uint8_t {
    crash = 0,
    font_grid = 4,
    change_config = 6,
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
};

static_assert(std::is_trivially_copyable_v<Message>);

// Frees what the message owns: the old grid's share of `font_grid`, the
// records of `change_config`.
void dispose(const Message& message) noexcept;

using Mailbox = platform::BlockingQueue<Message, 64>;

}  // namespace nimbrel::renderer
