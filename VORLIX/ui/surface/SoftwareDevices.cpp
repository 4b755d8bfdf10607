/*
 * Looks up EGL's device queries at run time and checks each listed device for Mesa's software
 * extension.
 */
#include "ui/surface/SoftwareDevices.h"

// Without X11's own declarations, whose macros collide with Qt's names.
#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <array>
#include <string_view>

namespace vorlix::ui {

bool eglHasOnlySoftwareDevices() {
  const auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
  const auto queryString =
      reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(eglGetProcAddress("eglQueryDeviceStringEXT"));
  // At most 16 devices are asked for, and `count` receives how many were written.
  std::array<EGLDeviceEXT, 16> devices{};
  EGLint count = 0;
  if (queryDevices == nullptr || queryString == nullptr ||
      queryDevices(EGLint(devices.size()), devices.data(), &count) != EGL_TRUE || count <= 0) {
    return false;
  }
  for (EGLint index = 0; index < count; ++index) {
    const char* const extensions = queryString(devices[std::size_t(index)], EGL_EXTENSIONS);
    // One device without the extension settles it: a GPU listed beside llvmpipe gives false.
    if (extensions == nullptr || !std::string_view(extensions).contains("EGL_MESA_device_software")) return false;
  }
  return true;
}

}  // namespace vorlix::ui
