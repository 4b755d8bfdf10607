#pragma once

// The core as the bridge's tests use it: started once per process with
// arguments of its own (so that the test runner's never reach the
// configuration), and apps made from a configuration file of the test's.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/App.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix::testing {

void startCoreOnce();

// An app whose configuration is `text`, in a file of `folder`.
std::shared_ptr<App> makeApp(const TemporaryFolder& folder, std::string_view text, OverrideWriter* overrides = nullptr);

// A pane of `app` whose surface runs /bin/sh.
std::shared_ptr<SurfaceViewModel> makeShellPane(const App& app);

// The surface's viewport as text, rows joined by line feeds; empty when
// it cannot be read.
std::string viewportText(nimbrel_surface_t surface);

// Runs `queue` until `pane`'s shell has drawn its first prompt and the
// reports it made before it (its folder and its title) have landed, the
// title's debounce included; false when no prompt came within 10 s. A
// test that sets or reads a pane's title or folder, or its command
// records, waits for this first: however fast the shell starts, its first
// reports then cannot land over what the test set.
bool awaitFirstReports(ManualMainQueue& queue, SurfaceViewModel& pane);

// A configuration of `text` loaded as the app loads one, without the
// override file; freed with the holder.
class LoadedConfig {
 public:
  explicit LoadedConfig(std::string_view text);
  ~LoadedConfig();
  LoadedConfig(const LoadedConfig&) = delete;
  LoadedConfig& operator=(const LoadedConfig&) = delete;

  nimbrel_config_t handle() const { return handle_; }
  Config config() const { return Config(handle_); }

 private:
  TemporaryFolder folder_;
  nimbrel_config_t handle_ = nullptr;
};

}  // namespace vorlix::testing
