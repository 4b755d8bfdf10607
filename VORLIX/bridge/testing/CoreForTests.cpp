/*
 * Starts the core, writes configuration text to files for it to load, and reads a pane's screen
 * back as text. Both makeApp and LoadedConfig start the core themselves before they load anything.
 * awaitFirstReports polls the viewport text to learn that a shell has prompted, then drains what
 * it reported.
 */
#include "bridge/testing/CoreForTests.h"

#include <gtest/gtest.h>
#include <nimbrel/nimbrel.h>

#include <mutex>

namespace vorlix::testing {

void startCoreOnce() {
  static std::once_flag started;
  std::call_once(started, [] {
    // Static, so the argument pointers stay valid after the call, and an array because argv takes
    // writable characters.
    static char name[] = "vorlix";
    static char* argv[] = {name, nullptr};
    // A failed assertion returns from this lambda alone: call_once counts the start as done and
    // the caller carries on.
    ASSERT_EQ(nimbrel_init(1, argv), 0);
  });
}

std::shared_ptr<SurfaceViewModel> makeShellPane(const App& app) {
  SurfaceConfiguration configuration;
  configuration.command = "/bin/sh";
  return SurfaceViewModel::create(app, configuration);
}

std::shared_ptr<App> makeApp(const TemporaryFolder& folder, std::string_view text, OverrideWriter* overrides) {
  startCoreOnce();
  // The file name is fixed, so two apps made from one folder share the same path.
  const std::filesystem::path path = folder.path() / "config";
  writeFile(path, text);
  App::Options options;
  options.configPath = path.string();
  options.overrides = overrides;
  return App::create(std::move(options));
}

LoadedConfig::LoadedConfig(std::string_view text) {
  startCoreOnce();
  const std::filesystem::path path = folder_.path() / "config";
  writeFile(path, text);
  NoOverrides overrides;
  handle_ = Config::loadConfig({.path = path.string(), .finalize = true, .applyOverrides = false, .extraFiles = {}}, overrides);
}

LoadedConfig::~LoadedConfig() { nimbrel_config_free(handle_); }

std::string viewportText(nimbrel_surface_t surface) {
  nimbrel_selection_s viewport{};
  // The tags name the corners, so both points carry 0, 0 and the size of the grid is not needed.
  viewport.start = nimbrel_point_s{NIMBREL_POINT_VIEWPORT, NIMBREL_POINT_COORD_TOP_LEFT, 0, 0};
  viewport.end = nimbrel_point_s{NIMBREL_POINT_VIEWPORT, NIMBREL_POINT_COORD_BOTTOM_RIGHT, 0, 0};
  nimbrel_text_s text{};
  if (!nimbrel_surface_read_text(surface, viewport, &text)) return {};
  // Copied by length before the core's buffer is freed on the next line.
  std::string copy(text.text, text.text_len);
  nimbrel_surface_free_text(surface, &text);
  return copy;
}

bool awaitFirstReports(ManualMainQueue& queue, SurfaceViewModel& pane) {
  // A shell reports its folder and title before it draws the prompt, and
  // the io thread posts each report before it parses on: once the prompt
  // shows, every report before it waits in the queue.
  const auto prompted = [&] {
    const std::string text = viewportText(pane.surface());
    // A screen of spaces and line feeds still counts as blank; a lone "$" is a prompt.
    return text.find_first_not_of(" \n") != std::string::npos;
  };
  if (!queue.runUntil(prompted)) return false;
  queue.runUntilIdle();
  // The next timer may not be the title's, so this steps on until the pane's title timer is
  // cleared or advanceToNextTimer returns false.
  while (pane.titleChangeTimer && queue.advanceToNextTimer()) {
  }
  return true;
}

}  // namespace vorlix::testing
