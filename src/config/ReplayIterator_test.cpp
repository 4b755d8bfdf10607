/*
 * Checks conditions by themselves, then whole replays in which hand-written steps are parsed into
 * a default record through the iterator. The rebuilt record is examined for its values, its
 * diagnostics and the steps it has recorded in turn.
 */
#include "config/ReplayIterator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "config/Config.h"
#include "platform/TestEnvironment.h"
#include "support/ConfigTesting.h"
#include "support/TemporaryDirectory.h"

namespace nimbrel::config {
namespace {

using ::testing::ElementsAre;
using nimbrel::testing::diagnosticLines;
using nimbrel::testing::stepTexts;

TEST(Condition, HoldsByTheStatesText) {
  // The cases rely on the default state being a light theme on macos. The other state differs in
  // both theme and system, so one table covers both keys.
  const ConditionalState light{};
  const ConditionalState dark{ConditionalTheme::dark, OperatingSystem::linux_};
  struct Case {
    Condition condition;
    bool in_light;
    bool in_dark;
  };
  // Each row gives a condition, then whether it holds in the light and in the dark state: "theme
  // ne light" is false, then true, and "Dark" holds in neither because case counts.
  const Case cases[] = {
      {{ConditionKey::theme, Condition::Op::ne, "light"}, false, true},
      {{ConditionKey::theme, Condition::Op::eq, "dark"}, false, true},
      {{ConditionKey::theme, Condition::Op::eq, "Dark"}, false, false},
      {{ConditionKey::os, Condition::Op::eq, "macos"}, true, false},
      {{ConditionKey::os, Condition::Op::eq, "linux"}, false, true},
      {{ConditionKey::os, Condition::Op::ne, "macos"}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition.value);
    EXPECT_EQ(holds(c.condition, light), c.in_light);
    EXPECT_EQ(holds(c.condition, dark), c.in_dark);
  }
}

TEST(ReplayIterator, RebuildsTheValuesAndDiagnosticsWithoutLocations) {
  nimbrel::testing::TemporaryDirectory directory;
  const std::string base = directory.path().string();
  const std::array<Condition, 1> dark_only{Condition{ConditionKey::theme, Condition::Op::eq, "dark"}};
  // The order matters: size 20 comes after 13, so it wins where its condition holds, and the
  // shader comes before the expand step, which makes its path absolute. The marker is last, so no
  // command follows it.
  const std::array<Replay::Step, 7> steps{
      Replay::Step(Replay::Arg{"--font-size=13"}),
      Replay::Step(Replay::Arg{"--nosuchkey"}),
      Replay::Step(Replay::ConditionalArg{dark_only, "--font-size=20"}),
      Replay::Step(Replay::Arg{"--custom-shader=shader.glsl"}),
      Replay::Step(Replay::Expand{base}),
      Replay::Step(Replay::DiagnosticStep{Diagnostic{Diagnostic::None{}, {}, "config-file x: cycle detected"}}),
      Replay::Step(Replay::CommandMarker{}),
  };

  for (const ConditionalTheme theme : {ConditionalTheme::light, ConditionalTheme::dark}) {
    auto rebuilt = Config::makeDefault().value();
    // Has to come before parsing, because the iterator asks the target for its state when it meets
    // the conditional step.
    rebuilt->_conditional_state.theme = theme;
    Replay::Iterator replay(*rebuilt, steps);
    ASSERT_TRUE(cli::args::parse(*rebuilt, replay));
    EXPECT_EQ(rebuilt->font_size, theme == ConditionalTheme::dark ? 20.0f : 13.0f);
    ASSERT_EQ(rebuilt->custom_shader.paths().size(), 1u);
    EXPECT_EQ(rebuilt->custom_shader.paths()[0].path, directory / "shader.glsl");
    // The first line arises anew from parsing "--nosuchkey", the second is copied from the
    // recorded step, and the third comes from the arguments ending right after "-e".
    EXPECT_THAT(diagnosticLines(*rebuilt),
                ElementsAre("nosuchkey: unknown field", "config-file x: cycle detected", "missing command after -e"));
    const std::string expand = "expand:" + base;
    // The conditional argument is recorded, together with its condition, only where it was
    // applied; under the light theme it leaves no step, so a replay of the rebuilt record would
    // not bring it back.
    if (theme == ConditionalTheme::dark) {
      EXPECT_THAT(stepTexts(*rebuilt), ElementsAre("--font-size=13", "--nosuchkey", "if theme=dark:--font-size=20",
                                                   "--custom-shader=shader.glsl", expand, "-e"));
    } else {
      EXPECT_THAT(stepTexts(*rebuilt),
                  ElementsAre("--font-size=13", "--nosuchkey", "--custom-shader=shader.glsl", expand, "-e"));
    }
  }
}

TEST(ReplayIterator, ExpandStepsFindTheHomeFolderInTheGivenEnvironment) {
  platform::testing::TestEnvironment environment;
  environment.variables["HOME"] = "/home/tester";
  // With "/" as the base, a result under /home/tester can only come from the HOME variable set
  // above.
  const std::array<Replay::Step, 2> steps{Replay::Step(Replay::Arg{"--custom-shader=~/s.glsl"}),
                                          Replay::Step(Replay::Expand{"/"})};
  auto rebuilt = Config::makeDefault().value();
  Replay::Iterator replay(*rebuilt, steps, environment);
  ASSERT_TRUE(cli::args::parse(*rebuilt, replay));
  ASSERT_EQ(rebuilt->custom_shader.paths().size(), 1u);
  EXPECT_EQ(rebuilt->custom_shader.paths()[0].path, "/home/tester/s.glsl");
}

}  // namespace
}  // namespace nimbrel::config
