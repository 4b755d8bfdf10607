/*
 * Runs expandPaths on records holding unexpanded path values, with real temporary directories as
 * base and home. It looks at the resulting paths, the diagnostics and the recorded replay step,
 * once for a usable base and once for a base that is a regular file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "config/Config.h"
#include "platform/TestEnvironment.h"
#include "support/TemporaryDirectory.h"

namespace nimbrel::config {
namespace {

TEST(ConfigExpandPaths, EveryPathKeyAgainstTheBaseWithAnExpandStep) {
  const testing::TemporaryDirectory home;
  const testing::TemporaryDirectory base;
  // Of the files named relative to the base only this one is created, yet no diagnostic is
  // expected for the others.
  std::ofstream(base.path() / "present.conf") << "x";
  platform::testing::TestEnvironment environment;
  // Home and base are different directories, so a "~" path resolved against the wrong one would be
  // noticed.
  environment.variables["HOME"] = home.path().string();

  auto config = std::move(*Config::makeDefault());
  for (const auto& [key, value] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
           {"background-image", "bg.png"},
           {"config-file", "present.conf"},
           {"config-file", "?missing/../other.conf"},
           {"custom-shader", "~/shader.glsl"},
           {"bell-audio-path", "/abs/bell.wav"},
           {"gtk-custom-css", "./style.css"}}) {
    ASSERT_TRUE(config->parseField(key, value)) << key;
  }
  const std::string dir = base.path().string();
  ASSERT_TRUE(config->expandPaths(dir, environment));

  EXPECT_EQ(config->background_image->path, dir + "/bg.png");
  ASSERT_EQ(config->config_file.paths().size(), 2u);
  EXPECT_EQ(config->config_file.paths()[0].path, dir + "/present.conf");
  // The "?" has become the optional kind, and "missing/.." cancels out although no such directory
  // exists.
  EXPECT_EQ(config->config_file.paths()[1].path, dir + "/other.conf");
  EXPECT_EQ(config->config_file.paths()[1].kind, Path::Kind::optional);
  EXPECT_EQ(config->custom_shader.paths()[0].path, home.path().string() + "/shader.glsl");
  EXPECT_EQ(config->bell_audio_path->path, "/abs/bell.wav");
  EXPECT_EQ(config->gtk_custom_css.paths()[0].path, dir + "/style.css");
  EXPECT_EQ(config->_diagnostics.size(), 0u);

  // One step stands for the whole call, however many paths it expanded.
  ASSERT_EQ(config->_replay_steps.size(), 1u);
  const auto* step = std::get_if<Replay::Expand>(&config->_replay_steps.items()[0]);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->base, dir);
}

TEST(ConfigExpandPaths, ABaseThatIsNoDirectoryStopsTheWalk) {
  const testing::TemporaryDirectory base;
  std::ofstream(base.path() / "file") << "x";
  auto config = std::move(*Config::makeDefault());
  ASSERT_TRUE(config->parseField("config-file", "a.conf"));
  const Result<void> expanded = config->expandPaths((base.path() / "file").string());
  ASSERT_FALSE(expanded);
  EXPECT_EQ(expanded.error(), Error::NotDir);
  EXPECT_EQ(config->config_file.paths()[0].path, "a.conf");
  // The step is appended before any path is expanded, so it remains after the failure, while the
  // path above keeps its original text.
  EXPECT_EQ(config->_replay_steps.size(), 1u);
}

}  // namespace
}  // namespace nimbrel::config
