// An inspector's frames through OpenGL, into the framebuffer the
// application has bound in its own current context.

#include <nimbrel/nimbrel.h>

#include "embed/Guard.h"
#include "embed/InspectorBackend.h"
#include "embed/InspectorHandle.h"
#include "platform/log/ErrorMessages.h"

using namespace nimbrel;
using embed::InspectorHandle;

extern "C" {

bool nimbrel_inspector_opengl_init(nimbrel_inspector_t inspector) noexcept {
  return embed::guarded(false, embed::failedIn("nimbrel_inspector_opengl_init"),
                        [&] { return embed::initInspectorBackend(InspectorHandle::of(inspector)); });
}

void nimbrel_inspector_opengl_render(nimbrel_inspector_t inspector) noexcept {
  embed::guarded(error_log::inspectorRenderFailed,
                 [&] { embed::renderInspectorFrame(InspectorHandle::of(inspector)); });
}
}
