#include "surface/SurfaceParts.h"

#include "platform/gpu/KeptCurrent.h"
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
  // The application's context, if it had one current here, is current again
  // at the end.
  const platform::gpu::KeptCurrent kept_current;
  if (!context) return;
  if (renderer != nullptr) {
    // Its GL objects go with it, in the context they were made in.
    if (const Result<void> current = context->makeCurrent(); !current) {
      log(Level::warning, "surface", "freeing the renderer without its context err={}", current.error());
    }
    allocator.destroy(renderer);
  }
  context->releaseCurrent();
}

}  // namespace nimbrel::surface
