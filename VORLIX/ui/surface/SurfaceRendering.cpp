#include "ui/surface/SurfaceRendering.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtGui/QSurfaceFormat>
#include <nimbrel/nimbrel.h>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "base/Logger.h"
#include "base/MainThread.h"
#include "bridge/SurfacePlatform.h"
#include "ui/surface/SoftwareDevices.h"

namespace vorlix::ui {
namespace {

constexpr int gl_major = 4;
constexpr int gl_minor = 3;

bool chosen = false;
bool shares_contexts = false;
std::optional<bool> has_open_gl;

// The EGL handles of Qt's global share context, when it has them.
QNativeInterface::QEGLContext* sharedEglContext() {
  if (QGuiApplication::platformName() == QStringLiteral("offscreen")) return nullptr;
  QOpenGLContext* const shared = QOpenGLContext::globalShareContext();
  return shared != nullptr ? shared->nativeInterface<QNativeInterface::QEGLContext>() : nullptr;
}

// Whether the share group draws in memory (Mesa's llvmpipe or softpipe). There
// a frame read back is one copy, while a shared texture makes Qt composite the
// whole window through GL as well, which costs more time and memory than the
// copy it saves.
bool drawsInSoftware(QOpenGLContext& shared) {
  QOffscreenSurface surface;
  surface.setFormat(shared.format());
  surface.create();
  if (!shared.makeCurrent(&surface)) return false;
  const auto* renderer = reinterpret_cast<const char*>(shared.functions()->glGetString(GL_RENDERER));
  const std::string_view name = renderer != nullptr ? renderer : "";
  shared.doneCurrent();
  return name.contains("llvmpipe") || name.contains("softpipe");
}

// The texture path where it would not be chosen, so that it can be exercised
// on a machine without a GPU.
bool textureForced() {
  const char* const chosen = std::getenv("VORLIX_SURFACE_RENDERER");
  return chosen != nullptr && std::string_view{chosen} == "texture";
}

}  // namespace

// Where every device draws in software the panes' frames are read back
// whatever Qt's contexts are, and a context shared with theirs, made with
// the application (its rasteriser's threads too), would only delay the
// first window.
void SurfaceRendering::prepare() {
  ::setenv("QT_XCB_GL_INTEGRATION", "xcb_egl", 0);
  shares_contexts = textureForced() || !eglHasOnlySoftwareDevices();
  if (shares_contexts) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  } else {
    // The panes' device loads its driver while Qt starts.
    nimbrel_renderer_prepare();
  }
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(gl_major, gl_minor);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setOption(QSurfaceFormat::ResetNotification, false);
  QSurfaceFormat::setDefaultFormat(format);
}

void SurfaceRendering::choose() {
  assertMainThread("SurfaceRendering::choose");
  if (std::exchange(chosen, true)) return;
  const Logger log{"SurfaceRendering"};
  QNativeInterface::QEGLContext* const egl = sharedEglContext();
  if (shares_contexts) has_open_gl = egl != nullptr;
  if (egl != nullptr && (textureForced() || !drawsInSoftware(*QOpenGLContext::globalShareContext())) &&
      SurfacePlatform::choose(TextureRendering{egl->display(), egl->nativeContext()})) {
    log.notice("surface renderer: shared EGL texture");
    return;
  }
  SurfacePlatform::choose(ReadbackRendering{});
  log.notice("surface renderer: readback");
}

// Without a share group, whether Qt makes contexts is tried when first
// asked, which is rarely and never on the first window's path.
bool SurfaceRendering::hasOpenGl() {
  if (!chosen) return false;
  if (!has_open_gl) {
    QOpenGLContext probe;
    has_open_gl = QGuiApplication::platformName() != QStringLiteral("offscreen") && probe.create();
  }
  return *has_open_gl;
}

std::string_view SurfaceRendering::rendererName() {
  return SurfacePlatform::usesTexture() ? "texture" : "readback";
}

}  // namespace vorlix::ui
