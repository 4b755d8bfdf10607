#include "surface/SurfaceParts.h"

#include "platform/log/Log.h"

namespace nimbrel::surface {

SurfaceParts::~SurfaceParts() {
  // Frames the renderer posted to the main queue still name the layer.
  if (const renderer::generic::MainQueue& main = layer->mainQueue(); main.drain != nullptr) {
    main.drain(main.userdata);
  }
  io_thread.reset();
  subprocess.reset();
  termio.reset();
  adapter.reset();
  if (renderer != nullptr) {
    // Its GL objects go with it, in the context they were made in; the
    // calling thread's own context is current again afterwards.
    const renderer::generic::RenderContext::Current current(*context);
    if (const Result<void> made = current.made(); !made) {
      log(Level::warning, "surface", "freeing the renderer without its context err={}", made.error());
    }
    allocator.destroy(renderer);
  }
}

}  // namespace nimbrel::surface
