#pragma once

// What a surface's start-up makes besides the surface's own fields: the
// renderer with its GL context and thread records, and the io side. The
// records the threads use are freed only after both threads were joined.

#include <memory>
#include <optional>

#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "config/Input.h"
#include "config/Path.h"
#include "platform/gpu/DisplayLink.h"
#include "renderer/Message.h"
#include "renderer/RenderState.h"
#include "renderer/generic/RenderContext.h"
#include "renderer/generic/Renderer.h"
#include "renderer/generic/ThreadAdapter.h"
#include "surface/RendererMailboxInbox.h"
#include "termio/IoThread.h"
#include "termio/Subprocess.h"
#include "termio/Termio.h"

namespace nimbrel::surface {

struct SurfaceParts {
  SurfaceParts(Allocator& allocator, renderer::generic::PresentLayer& layer) noexcept
      : allocator(allocator), layer(&layer) {}
  // Frees in reverse order of making; the renderer in its render context.
  ~SurfaceParts();
  SurfaceParts(const SurfaceParts&) = delete;
  SurfaceParts& operator=(const SurfaceParts&) = delete;

  Allocator& allocator;
  // Copies of the custom shader paths, which the renderer reads until its
  // first configuration change, and of the input the child is sent once it
  // runs.
  config::Arena arena{allocator};
  ArenaArray<config::Path> custom_shaders;
  ArenaArray<config::Input> input;
  // Shared with the app's other surfaces; acquired after the child started.
  std::shared_ptr<renderer::generic::RenderContext> context;
  renderer::generic::PresentLayer* layer = nullptr;
  // Only with window-vsync.
  std::optional<platform::gpu::DisplayLink> display_link;
  renderer::generic::Renderer* renderer = nullptr;
  // The renderer thread's side.
  renderer::Mailbox mailbox;
  std::optional<renderer::generic::ThreadAdapter> adapter;
  RendererMailboxInbox inbox{mailbox, allocator};
  // The io side.
  std::optional<termio::Termio> termio;
  std::optional<termio::Exec::Subprocess> subprocess;
  std::optional<termio::IoThread> io_thread;
};

}  // namespace nimbrel::surface
