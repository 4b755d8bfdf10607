#pragma once

// For tests: an app made through the interface from a configuration of
// arguments, with a recording runtime; it goes through the app's own end.

#include <nimbrel/nimbrel.h>

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "config/Config.h"
#include "platform/gpu/DeviceChoice.h"
#include "support/ConfigTesting.h"
#include "support/FakeRuntime.h"
#include "surface/EmbeddedApp.h"

namespace nimbrel::testing {

inline nimbrel_runtime_config_s runtimeOf(const FakeRuntime& fake) {
  const surface::RuntimeOptions& o = fake.options;
  return {o.userdata,           o.supports_selection_clipboard, o.wakeup_cb,          o.action_cb,
          o.read_clipboard_cb,  o.confirm_read_clipboard_cb,    o.write_clipboard_cb, o.close_surface_cb};
}

// Whether no GPU device is here for headless surfaces to draw with.
inline bool gpuMissing() {
  const Result<platform::gpu::EglContext> device = platform::gpu::openChosenDevice(heapAllocator());
  return !device && device.error() == Error::NoMetalDevice;
}

// Options of a headless surface running `command`.
inline nimbrel_surface_config_s headless(const char* command) {
  nimbrel_surface_config_s options = nimbrel_surface_config_new();
  options.platform_tag = NIMBREL_PLATFORM_HEADLESS;
  options.command = command;
  return options;
}

inline nimbrel_config_t handleOf(config::Config& config) { return reinterpret_cast<nimbrel_config_t>(&config); }

struct InterfaceApp {
  explicit InterfaceApp(std::vector<std::string_view> args = {}) : config(configFromArgs(std::move(args))) {
    const nimbrel_runtime_config_s c_runtime = runtimeOf(runtime);
    app = nimbrel_app_new(&c_runtime, handleOf(*config));
  }
  ~InterfaceApp() {
    if (app != nullptr) nimbrel_app_free(app);
  }
  InterfaceApp(const InterfaceApp&) = delete;
  InterfaceApp& operator=(const InterfaceApp&) = delete;

  surface::EmbeddedApp& embedded() const { return surface::EmbeddedApp::fromHandle(app); }

  FakeRuntime runtime;
  std::unique_ptr<config::Config> config;
  nimbrel_app_t app = nullptr;
};

}  // namespace nimbrel::testing
