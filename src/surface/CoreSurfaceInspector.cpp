// Opening and closing a surface's inspector, as the surface's threads see it.

#include <chrono>
#include <mutex>

#include "surface/CoreSurface.h"
#include "surface/SurfaceParts.h"

namespace nimbrel::surface {

namespace {

// A full renderer mailbox is waited on this long, once; the news is then
// dropped rather than holding up the main thread.
constexpr std::chrono::milliseconds inspector_news_wait{10};

}  // namespace

void CoreSurface::linkInspector(termio::InspectorLink& link, const renderer::InspectorHook& hook) noexcept {
  setInspector(&link, &hook);
}

void CoreSurface::unlinkInspector() noexcept { setInspector(nullptr, nullptr); }

void CoreSurface::setInspector(termio::InspectorLink* link, const renderer::InspectorHook* hook) noexcept {
  inspector = link;
  {
    const std::lock_guard lock(renderer_state_mutex);
    render_state.inspector = hook;
    if (parts != nullptr && parts->termio) parts->termio->inspector = link;
  }
  const bool open = link != nullptr;
  if (renderer_mailbox != nullptr) {
    (void)renderer_mailbox->push(renderer::Message{.flag = {renderer::Message::Tag::inspector, open}},
                                 platform::PushMode::timed(inspector_news_wait));
    // A missed wake-up only delays the news to the renderer's next frame.
    (void)notifyRenderer();
  }
  io_mailbox.send(termio::IoMessage{.inspector = {.on = open}}, nullptr);
  io_mailbox.notify();
}

}  // namespace nimbrel::surface
