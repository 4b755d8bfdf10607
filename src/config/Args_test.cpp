/*
 * Runs word lists through parse() on a default Config and checks what they leave behind:
 * diagnostics, replay steps, settings and log lines. WordSource plays the command line, and
 * parsed() joins it to a fresh Config that it returns after the source is gone. The tests cover
 * bad arguments, the command after "-e", and deprecated keys whose handlers accept, refuse or
 * change nothing. Those that look at the log set up a LogCapture before parsing.
 */
#include "config/Args.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/Config.h"
#include "support/ConfigTesting.h"
#include "support/LogCapture.h"

namespace nimbrel::cli::args {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using nimbrel::testing::diagnosticLines;
using nimbrel::testing::stepTexts;

// Command-line words, numbered from 1 as the process's arguments are.
class WordSource final : public Source {
 public:
  // The source owns its words and never changes the vector afterwards, so the views from next()
  // hold for as long as the source lives.
  explicit WordSource(std::vector<std::string> words) : words_(std::move(words)) {}

  std::optional<std::string_view> next() noexcept override {
    // The end leaves next_ alone, so location() still names the last word handed out.
    if (next_ == words_.size()) return std::nullopt;
    return words_[next_++];
  }
  // next() has already moved next_ past the word, so the plain value is the 1-based index: after
  // words_[0] it is 1.
  config::Diagnostic::Location location() const noexcept override { return config::Diagnostic::Cli{next_}; }

 private:
  std::vector<std::string> words_;
  std::size_t next_ = 0;
};

// The source dies on return while the Config lives on, so what the tests read from it afterwards
// must not point into the words.
std::unique_ptr<config::Config> parsed(std::vector<std::string> words) {
  auto config = config::Config::makeDefault().value();
  WordSource source(std::move(words));
  // Bad arguments do not make parse() fail; they show up as diagnostics. EXPECT is used because
  // ASSERT cannot appear in a function that returns a value.
  EXPECT_TRUE(parse(*config, source));
  return config;
}

struct DiagnosticCase {
  std::vector<std::string> words;
  std::vector<std::string> diagnostics;
};

// The number after "cli:" is the position of the offending word, so a good word before it moves it
// to 2. For "-e" without a command it is the position of "-e" itself, and no key is given.
TEST(ArgsParse, BadArgumentsBecomeDiagnosticsWithTheirIndex) {
  const std::string cursor_names = ", valid values are: bar, block, underline, block_hollow";
  // A key with a fixed set of names lists them after the message, both for a wrong value and for a
  // missing one. "--bold-is-bright=maybe" is refused by the deprecated handler too, which brings
  // back the field's "unknown field".
  const DiagnosticCase cases[] = {
      {{"--font-thicken"}, {}},
      {{"--font-size"}, {"cli:1:font-size: value required"}},
      {{"font-size=12"}, {"cli:1:font-size=12: invalid field"}},
      {{"-"}, {"cli:1:-: invalid field"}},
      {{"--nosuchkey=1"}, {"cli:1:nosuchkey: unknown field"}},
      {{"--font-size=12", "--nosuchkey"}, {"cli:2:nosuchkey: unknown field"}},
      {{"--cursor-style=blok"}, {"cli:1:cursor-style: invalid value \"blok\"" + cursor_names}},
      {{"--cursor-style"}, {"cli:1:cursor-style: value required" + cursor_names}},
      {{"--font-thicken=yes"}, {"cli:1:font-thicken: invalid value \"yes\""}},
      {{"--font-thicken="}, {}},
      {{"--bold-is-bright=maybe"}, {"cli:1:bold-is-bright: unknown field"}},
      {{"--keybind=ctrl+a=nosuchaction"}, {"cli:1:keybind: unknown error error.InvalidAction"}},
      {{"-e"}, {"cli:1: missing command after -e"}},
      {{"--font-size=12", "-e"}, {"cli:2: missing command after -e"}},
  };
  for (const DiagnosticCase& c : cases) {
    // Names the words of the failing case, since the matcher below prints only the diagnostics.
    SCOPED_TRACE(::testing::PrintToString(c.words));
    EXPECT_THAT(diagnosticLines(*parsed(c.words)), ElementsAreArray(c.diagnostics));
  }
}

// Two of these words are refused, yet their steps stand in order with the rest; "-e" appears
// through its own marker step.
TEST(ArgsParse, EveryArgumentIsRecordedAsAStepGoodOrBad) {
  const auto config = parsed({"--font-size=12", "bogus", "--nosuchkey", "-e", "vim", "+42", "notes.txt"});
  EXPECT_THAT(stepTexts(*config),
              ElementsAre("--font-size=12", "bogus", "--nosuchkey", "-e", "vim", "+42", "notes.txt"));
}

TEST(ArgsParse, TheCommandTailRunsTheWordsDirectly) {
  const auto config = parsed({"--shell-integration=fish", "-e", "vim", "+42", "--font-size=99"});
  ASSERT_TRUE(config->initial_command.has_value());
  const auto* direct = std::get_if<config::Command::Direct>(&config->initial_command->value);
  // Stops the test here, because the next lines dereference the pointer.
  ASSERT_NE(direct, nullptr);
  EXPECT_THAT(std::vector<std::string>(direct->args.begin(), direct->args.end()),
              ElementsAre("vim", "+42", "--font-size=99"));
  // "--font-size=99" came after "-e", so it is a word of the command and never reached the font
  // size.
  EXPECT_NE(config->font_size, 99.0f);
  EXPECT_EQ(config->gtk_single_instance, config::GtkSingleInstance::false_);
  EXPECT_TRUE(config->quit_after_last_window_closed);
  EXPECT_FALSE(config->quit_after_last_window_closed_delay.has_value());
  // The earlier fish was replaced when the command was set.
  EXPECT_EQ(config->shell_integration, config::ShellIntegration::detect);
  EXPECT_THAT(diagnosticLines(*config), IsEmpty());
}

TEST(ArgsParse, TheCommandTailLeavesShellIntegrationOff) {
  const auto config = parsed({"--shell-integration=none", "-e", "sh"});
  EXPECT_EQ(config->shell_integration, config::ShellIntegration::none);
}

// Covers keys that are no longer fields and current keys given an old value. A flag without a
// value, as in "--cursor-invert-fg-bg", counts as true.
TEST(ArgsParse, DeprecatedKeysAreAcceptedAndLogged) {
  nimbrel::testing::LogCapture captured;
  const auto config = parsed({"--bold-is-bright=true", "--gtk-tabs-location=hidden",
                              "--macos-dock-drop-behavior=window", "--gtk-single-instance=desktop",
                              "--cursor-invert-fg-bg", "--selection-invert-fg-bg=true",
                              "--background-blur-radius=20", "--adw-toolbar-style=flat"});
  EXPECT_THAT(diagnosticLines(*config), IsEmpty());
  ASSERT_TRUE(config->bold_color.has_value());
  EXPECT_TRUE(std::holds_alternative<config::BoldColor::Bright>(config->bold_color->value));
  EXPECT_EQ(config->window_show_tab_bar, config::WindowShowTabBar::never);
  EXPECT_EQ(config->macos_dock_drop_behavior, config::MacosDockDropBehavior::new_window);
  EXPECT_EQ(config->gtk_single_instance, config::GtkSingleInstance::detect);
  const config::TerminalColor foreground{config::TerminalColor::CellForeground{}};
  const config::TerminalColor background{config::TerminalColor::CellBackground{}};
  // Inverting gives the cursor the cell's foreground and its text the background; for the
  // selection it is the text that takes the background.
  EXPECT_EQ(config->cursor_color, foreground);
  EXPECT_EQ(config->cursor_text, background);
  EXPECT_EQ(config->selection_foreground, background);
  EXPECT_EQ(config->selection_background, foreground);
  // The expected blur is read through the current key on a second Config, so the test does not
  // depend on how a radius is stored.
  const auto blurred = config::Config::makeDefault().value();
  ASSERT_TRUE(blurred->parseField("background-blur", "20"));
  EXPECT_EQ(config->background_blur, blurred->background_blur);
  EXPECT_EQ(config->gtk_toolbar_style, config::GtkToolbarStyle::flat);
  // One line per word, in the order of the words. Only the first is compared whole; the others
  // leave the error name open.
  EXPECT_THAT(captured.lines(),
              ElementsAre("info(cli): compatibility handler for bold-is-bright handled error, you may be using a "
                          "deprecated field: error.InvalidField",
                          ::testing::HasSubstr("gtk-tabs-location handled error"),
                          ::testing::HasSubstr("macos-dock-drop-behavior handled error"),
                          ::testing::HasSubstr("gtk-single-instance handled error"),
                          ::testing::HasSubstr("cursor-invert-fg-bg handled error"),
                          ::testing::HasSubstr("selection-invert-fg-bg handled error"),
                          ::testing::HasSubstr("background-blur-radius handled error"),
                          ::testing::HasSubstr("adw-toolbar-style handled error")));
}

// The handler tries the value under gtk-toolbar-style, warns about it and declines, so the
// diagnostic carries the old key and the error that key first gave.
TEST(ArgsParse, ARenamedKeyWithABadValueIsUnknownAfterAWarning) {
  nimbrel::testing::LogCapture captured;
  const auto config = parsed({"--adw-toolbar-style=bogus"});
  EXPECT_THAT(captured.lines(),
              ElementsAre("warning(cli): error parsing renamed field gtk-toolbar-style: error.InvalidValue"));
  EXPECT_THAT(diagnosticLines(*config), ElementsAre("cli:1:adw-toolbar-style: unknown field"));
}

// The handler accepts a false flag without setting anything, and that acceptance alone keeps the
// diagnostic away.
TEST(ArgsParse, FalseDeprecatedFlagsChangeNothing) {
  const auto config = parsed({"--cursor-invert-fg-bg=false", "--bold-is-bright=0"});
  EXPECT_FALSE(config->cursor_color.has_value());
  EXPECT_FALSE(config->bold_color.has_value());
  EXPECT_THAT(diagnosticLines(*config), IsEmpty());
}

}  // namespace
}  // namespace nimbrel::cli::args
