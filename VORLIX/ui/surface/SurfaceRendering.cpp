#include "ui/surface/SurfaceRendering.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QOpenGLContext>
#include <QtGui/QSurfaceFormat>
#include <cstdlib>
#include <utility>

#include "base/Logger.h"
#include "base/MainThread.h"
#include "bridge/SurfacePlatform.h"

namespace vorlix::ui {
namespace {

constexpr int gl_major = 4;
constexpr int gl_minor = 3;

// The EGL handles of Qt's global share context, when it has them.
QNativeInterface::QEGLContext* sharedEglContext() {
  if (QGuiApplication::platformName() == QStringLiteral("offscreen")) return nullptr;
  QOpenGLContext* const shared = QOpenGLContext::globalShareContext();
  return shared != nullptr ? shared->nativeInterface<QNativeInterface::QEGLContext>() : nullptr;
}

}  // namespace

void SurfaceRendering::prepare() {
  ::setenv("QT_XCB_GL_INTEGRATION", "xcb_egl", 0);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(gl_major, gl_minor);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setOption(QSurfaceFormat::ResetNotification, false);
  QSurfaceFormat::setDefaultFormat(format);
}

void SurfaceRendering::choose() {
  assertMainThread("SurfaceRendering::choose");
  static bool chosen = false;
  if (std::exchange(chosen, true)) return;
  const Logger log{"SurfaceRendering"};
  if (QNativeInterface::QEGLContext* const egl = sharedEglContext();
      egl != nullptr && SurfacePlatform::choose(TextureRendering{egl->display(), egl->nativeContext()})) {
    log.notice("surface renderer: shared EGL texture");
    return;
  }
  SurfacePlatform::choose(ReadbackRendering{});
  log.notice("surface renderer: readback");
}

std::string_view SurfaceRendering::rendererName() {
  return SurfacePlatform::usesTexture() ? "texture" : "readback";
}

}  // namespace vorlix::ui
