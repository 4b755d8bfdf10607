/*
 * Exercises the C entry points that work on a configuration handle: loading a file, reading its
 * diagnostics, looking up triggers and cloning. Each test passes its text through LoadedConfig,
 * which loads and finalizes it, then queries the raw handle and compares the C results. Key and
 * action names go in with an explicit byte length, so the number after a literal has to follow its
 * spelling. Where log lines are compared, the capture starts after the fixture is built, which
 * leaves the fixture's own load out of the expected lines.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <nimbrel/nimbrel.h>

#include <fstream>
#include <string>

#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"

namespace nimbrel::embed {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A configuration loaded from one file, finalized.
class LoadedConfig {
 public:
  explicit LoadedConfig(std::string_view text) {
    const std::string file = (dir_.path() / "config").string();
    // The stream is a temporary, gone at the end of this statement; that flushes and closes the
    // file before the load below reads it.
    std::ofstream(file) << text;
    config = nimbrel_config_new();
    nimbrel_config_load_file(config, file.c_str());
    nimbrel_config_finalize(config);
  }
  ~LoadedConfig() { nimbrel_config_free(config); }
  // The destructor frees the handle, so a copy would free it a second time.
  LoadedConfig(const LoadedConfig&) = delete;
  LoadedConfig& operator=(const LoadedConfig&) = delete;

  nimbrel_config_t config = nullptr;

 private:
  testing::TemporaryDirectory dir_;
};

TEST(ConfigHandle, DiagnosticsAreTheFileProblemsAndAnEmptyTextPastTheEnd) {
  // Three lines, two problems: the unknown key and the size that is not a number. The bad third
  // line leaves the 15 of the first in place, as the read at the end shows.
  const LoadedConfig loaded("font-size = 15\nnot-a-key = 1\nfont-size = big\n");
  ASSERT_EQ(nimbrel_config_diagnostics_count(loaded.config), 2u);
  EXPECT_THAT(nimbrel_config_get_diagnostic(loaded.config, 0).message, HasSubstr("not-a-key"));
  EXPECT_THAT(nimbrel_config_get_diagnostic(loaded.config, 1).message, HasSubstr("font-size"));
  // 2 is the first index past the two diagnostics, 1000 one far beyond. Both give an empty text
  // and not null, so a caller may print the message without a check.
  for (const uint32_t past : {2u, 1000u}) {
    const char* message = nimbrel_config_get_diagnostic(loaded.config, past).message;
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message, "");
  }
  float size = 0;
  EXPECT_TRUE(nimbrel_config_get(loaded.config, &size, "font-size", 9));
  EXPECT_EQ(size, 15.0f);
}

TEST(ConfigHandle, ALoadThatFailsIsLoggedAndKeepsWhatWasLoaded) {
  const LoadedConfig loaded("font-size = 15\n");
  testing::LogCapture captured;
  nimbrel_config_load_file(loaded.config, "/nonexistent/nimbrel/config");
  // Exactly one line is expected; the two literals join into it.
  EXPECT_THAT(captured.lines(),
              ElementsAre("error(config): error loading config from file path=/nonexistent/nimbrel/config "
                          "err=error.FileNotFound"));
  float size = 0;
  EXPECT_TRUE(nimbrel_config_get(loaded.config, &size, "font-size", 9));
  EXPECT_EQ(size, 15.0f);
}

TEST(ConfigHandle, ATriggerIsTheKeyBoundToTheActionOrNone) {
  // Clearing comes first, so that the lookups below meet just the three bindings that follow it.
  const LoadedConfig loaded(
      "keybind = clear\nkeybind = ctrl+shift+j=goto_split:left\nkeybind = alt+key_q=quit\n"
      "keybind = ctrl+a>ctrl+b=new_tab\n");
  const nimbrel_input_trigger_s unicode = nimbrel_config_trigger(loaded.config, "goto_split:left", 15);
  EXPECT_EQ(unicode.tag, NIMBREL_TRIGGER_UNICODE);
  // The key is the code point of the unshifted letter; shift shows up in the modifiers alone.
  EXPECT_EQ(unicode.key, uint32_t('j'));
  EXPECT_EQ(unicode.mods, NIMBREL_MODS_CTRL | NIMBREL_MODS_SHIFT);
  const nimbrel_input_trigger_s physical = nimbrel_config_trigger(loaded.config, "quit", 4);
  EXPECT_EQ(physical.tag, NIMBREL_TRIGGER_PHYSICAL);
  // The key_ prefix binds a physical key, so the field holds a NIMBREL_KEY_ value here and no code
  // point. The tag tells a caller which of the two to read.
  EXPECT_EQ(physical.key, uint32_t(NIMBREL_KEY_Q));
  EXPECT_EQ(physical.mods, NIMBREL_MODS_ALT);

  // The all-zero trigger stands for "no binding".
  const nimbrel_input_trigger_s none{};
  // The C struct has no operator==, hence the comparison by fields.
  const auto same = [](nimbrel_input_trigger_s a, nimbrel_input_trigger_s b) {
    return a.tag == b.tag && a.key == b.key && a.mods == b.mods;
  };
  EXPECT_TRUE(same(nimbrel_config_trigger(loaded.config, "toggle_split_zoom", 17), none)) << "an unbound action";
  EXPECT_TRUE(same(nimbrel_config_trigger(loaded.config, "new_tab", 7), none)) << "only inside a sequence";
  testing::LogCapture captured;
  // An unknown action returns the same empty trigger as an unbound one; the log line is what tells
  // them apart.
  EXPECT_TRUE(same(nimbrel_config_trigger(loaded.config, "no_such_action", 14), none));
  EXPECT_THAT(captured.lines(), ElementsAre("error(config): error finding trigger err=error.InvalidAction"));
}

TEST(ConfigHandle, APerformableTriggerIsTheLastCommandKeyOfAnActionsPerformableBindings) {
  // Of the three performable bindings the last, shift+c, has no modifier but shift and is passed
  // over, which leaves alt+c ahead of the earlier ctrl+shift+c.
  const LoadedConfig loaded(
      "keybind = clear\nkeybind = performable:ctrl+shift+c=copy_to_clipboard\n"
      "keybind = performable:alt+c=copy_to_clipboard\nkeybind = performable:shift+c=copy_to_clipboard\n"
      "keybind = copy=copy_to_clipboard\nkeybind = ctrl+q=quit\n");
  const nimbrel_input_trigger_s copy = nimbrel_config_performable_trigger(loaded.config, "copy_to_clipboard", 17);
  EXPECT_EQ(copy.tag, NIMBREL_TRIGGER_UNICODE);
  EXPECT_EQ(copy.key, uint32_t('c'));
  EXPECT_EQ(copy.mods, NIMBREL_MODS_ALT) << "the latest one held with ctrl, alt or super";
  const nimbrel_input_trigger_s plain = nimbrel_config_trigger(loaded.config, "copy_to_clipboard", 17);
  EXPECT_EQ(plain.tag, NIMBREL_TRIGGER_PHYSICAL) << "the reverse map keeps the plain binding";
  EXPECT_EQ(nimbrel_config_performable_trigger(loaded.config, "quit", 4).key, 0u) << "not performable";
  testing::LogCapture captured;
  EXPECT_EQ(nimbrel_config_performable_trigger(loaded.config, "no_such_action", 14).key, 0u);
  EXPECT_THAT(captured.lines(), ElementsAre("error(config): error finding trigger err=error.InvalidAction"));
}

TEST(ConfigHandle, ACloneIsIndependentOfItsSource) {
  // On the heap, so that the source can be destroyed before the copy is read.
  auto* const loaded = new LoadedConfig("title = first\n");
  const nimbrel_config_t copy = nimbrel_config_clone(loaded->config);
  ASSERT_NE(copy, nullptr);
  delete loaded;  // the source's storage goes
  // The title points into the copy's storage, so it is compared before the copy is freed.
  const char* title = nullptr;
  ASSERT_TRUE(nimbrel_config_get(copy, &title, "title", 5));
  EXPECT_STREQ(title, "first");
  nimbrel_config_free(copy);
}

}  // namespace
}  // namespace nimbrel::embed
