#include "bridge/testing/CoreForTests.h"

#include <gtest/gtest.h>
#include <nimbrel/nimbrel.h>

#include <mutex>

namespace vorlix::testing {

void startCoreOnce() {
  static std::once_flag started;
  std::call_once(started, [] {
    static char name[] = "vorlix";
    static char* argv[] = {name, nullptr};
    ASSERT_EQ(nimbrel_init(1, argv), 0);
  });
}

std::shared_ptr<App> makeApp(const TemporaryFolder& folder, std::string_view text, OverrideWriter* overrides) {
  startCoreOnce();
  const std::filesystem::path path = folder.path() / "config";
  writeFile(path, text);
  App::Options options;
  options.configPath = path.string();
  options.overrides = overrides;
  return App::create(std::move(options));
}

LoadedConfig::LoadedConfig(std::string_view text) {
  startCoreOnce();
  handle = nimbrel_config_new();
  const std::filesystem::path path = folder.path() / "config";
  writeFile(path, text);
  nimbrel_config_load_file(handle, path.c_str());
  nimbrel_config_finalize(handle);
}

LoadedConfig::~LoadedConfig() { nimbrel_config_free(handle); }

}  // namespace vorlix::testing
