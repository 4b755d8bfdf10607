/*
 * Checks the text form of configuration values mainly by round trip: values go into a default
 * record through the field parser, come out through formatKey or formatConfig, and are parsed line
 * by line into a second default record that must then hold the same. A shared table of samples
 * drives the tests that cover all keys, while other tables pin the exact bytes of chosen forms. A
 * round trip alone would accept an odd spelling, and exact text alone would not show that the
 * parser takes it, so both kinds are needed. The remaining tests cover long values, quoting and
 * failing writers.
 */
#include "config/ConfigFormat.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <vector>

#include "base/TestWriters.h"
#include "config/TestEntryLines.h"

namespace nimbrel::config {
namespace {

using input::testing::ShortWriter;
using input::testing::StringWriter;

// Each call builds a separate record owned by the caller, so a test can change one and still hold
// an untouched one to compare with.
std::unique_ptr<Config> freshConfig() {
  Result<std::unique_ptr<Config>> config = Config::makeDefault();
  if (!config) ADD_FAILURE() << "no default record";
  return std::move(*config);
}

using testing::asFileReaderGivesIt;

// Reads written entry lines as a configuration file would.
void loadBack(Config& config, std::string_view text) {
  // The value is optional: a bare key without an equals sign is passed on as no value, which the
  // parser treats differently from an empty one. Lines are applied in text order, which matters
  // for keys that build a list or start with "clear".
  for (const auto& [key, value] : testing::readEntryLines(text)) {
    // An EXPECT lets the remaining lines load after a refused one, so one run reports every
    // refused line.
    EXPECT_TRUE(config.parseField(key, value)) << key << " = " << value.value_or("<none>");
  }
}

// An error comes back as text in angle brackets instead of failing here. The caller's comparison
// with the expected lines then fails and shows which error it was.
std::string formattedKey(const Config& config, Key key) {
  StringWriter out;
  if (const Result<void> written = formatKey(config, key, out); !written) {
    return fmt::format("<{}>", written.error());
  }
  return out.text;
}

std::string formattedConfig(const Config& config) {
  StringWriter out;
  EXPECT_TRUE(formatConfig(config, out));
  return out.text;
}

// Overload resolution prefers a non-template function when both match equally well, so palettes go
// to the overload below and other types come here. A further type whose equality is too strict for
// a round trip can be given its own overload in the same way.
template <class T>
bool sameValue(const T& a, const T& b) {
  return a == b;
}
// Reading a palette line marks its entry set; the colours are the value.
bool sameValue(const Palette& a, const Palette& b) { return a.colors == b.colors; }

// Compares one field chosen at run time. The key list expands to one case per key, and the same
// identifier names both the enumerator and the record's field, so a key added to the list is
// compared without a change here.
bool sameKey(const Config& a, const Config& b, Key key) {
  switch (key) {
#define NIMBREL_SAME_KEY(identifier, ...) \
  case Key::identifier:                   \
    return sameValue(a.identifier, b.identifier);
    NIMBREL_CONFIG_KEYS(NIMBREL_SAME_KEY)
#undef NIMBREL_SAME_KEY
  }
  // Reached only with a value that is no enumerator, since each case returns. Counting such a
  // value as different makes a test fail instead of pass unnoticed.
  return false;
}

// Links cannot be configured, so no line is written for them.
bool isWrittenHere(Key key) { return key != Key::link; }

// Goes through the whole record, not just the key under test, so a written line that disturbs
// another key is caught too. The context goes into the failure message, as the key's name alone
// does not tell which sample was loaded.
void expectSameKeys(const Config& expected, const Config& actual, std::string_view context) {
  for (std::size_t i = 0; i < key_count; ++i) {
    const Key key = Key(i);
    if (isWrittenHere(key)) {
      EXPECT_TRUE(sameKey(expected, actual, key)) << keyName(key) << " after " << context;
    }
  }
}

// The parentheses matter: with braces the two arguments would be taken as a list of characters,
// not as a count and a character.
std::string repeated(char c, std::size_t count) { return std::string(count, c); }

// The record loaded into already holds the defaults, so list keys must replace them and not add to
// them, or the lists would differ. Formatting the loaded record again also shows that the text is
// stable: a second write gives the same bytes as the first.
TEST(ConfigFormat, AFreshRecordReadsBackUnchanged) {
  const std::unique_ptr<Config> fresh = freshConfig();
  const std::string text = formattedConfig(*fresh);
  const std::unique_ptr<Config> loaded = freshConfig();
  loadBack(*loaded, text);
  expectSameKeys(*fresh, *loaded, "the defaults");
  EXPECT_EQ(formattedConfig(*loaded), text);
}

// Values set one key at a time, as a file or the command line gives them to
// the field parser; every key has one, and most keys some that need care to
// read back (blank edges, quotes, zero durations, long values).
struct Sample {
  // The name as a file spells it, with hyphens; keyFromName turns it into the enumerator.
  std::string_view key;
  // Applied in this order, one parser call each, to the same record. Keys that take several values
  // collect them, such as two font families; the other keys need just one.
  std::vector<std::string> values;
};

// A key may appear in several samples, and each sample starts from a fresh record, so they don't
// affect one another. For keys other than link the values must lead to something other than the
// default, which the round-trip test checks.
const std::vector<Sample>& samples() {
  // Built on the first call and kept until the program ends, so references to samples and views of
  // their keys stay valid in all tests.
  static const std::vector<Sample> table = {
      {"language", {"de"}},
      {"language", {" de\t"}},
      {"font-family", {"JetBrains Mono", "Noto Color Emoji"}},
      {"font-family-bold", {"Iosevka Bold"}},
      {"font-family-italic", {"\"Quoted Family\""}},
      {"font-family-bold-italic", {" padded "}},
      {"font-style", {"Semibold"}},
      {"font-style-bold", {"false"}},
      {"font-style-italic", {"Light Italic "}},
      {"font-style-bold-italic", {"\"Heavy\""}},
      {"font-synthetic-style", {"no-bold"}},
      {"font-feature", {"-calt", "ss01,ss02"}},
      {"font-size", {"13.5"}},
      {"font-variation", {"wght=400", "wdth=87.5"}},
      {"font-variation-bold", {"wght=700"}},
      {"font-variation-italic", {"slnt=-10"}},
      {"font-variation-bold-italic", {"opsz=0.001"}},
      {"font-codepoint-map", {"U+E0A0-U+E0A3,U+E0B0=Symbols Nerd Font", "U+1F600-U+1F64F="}},
      {"clipboard-codepoint-map", {"U+2500=U+002D", "U+03A3=SUM"}},
      {"font-thicken", {"true"}},
      {"font-thicken-strength", {"0x10"}},
      {"font-shaping-break", {"no-cursor"}},
      {"alpha-blending", {"linear-corrected"}},
      {"adjust-cell-width", {"-1"}},
      {"adjust-cell-height", {"20%"}},
      {"adjust-font-baseline", {"2"}},
      {"adjust-underline-position", {"-50%"}},
      {"adjust-underline-thickness", {"0"}},
      {"adjust-strikethrough-position", {"150%"}},
      {"adjust-strikethrough-thickness", {"-100%"}},
      {"adjust-overline-position", {"1.5%"}},
      {"adjust-overline-thickness", {"7"}},
      {"adjust-cursor-thickness", {"-3"}},
      {"adjust-cursor-height", {"33%"}},
      {"adjust-box-thickness", {"1"}},
      {"adjust-icon-height", {"-2"}},
      {"grapheme-width-method", {"legacy"}},
      {"freetype-load-flags", {"no-hinting,monochrome"}},
      {"theme", {"Calm"}},
      {"theme", {"light:Paper Light,dark:Night"}},
      {"theme", {"light:\"a,b\",dark:\"c\\\\d \""}},
      {"theme", {"light:a=b,dark:a=b"}},
      {"background", {"#112233"}},
      {"foreground", {"red"}},
      {"background-image", {"?~/bg.png"}},
      {"background-image", {"\"?odd\""}},
      {"background-image", {" spaced.png "}},
      {"background-image-opacity", {"0.35"}},
      {"background-image-position", {"top-left"}},
      {"background-image-fit", {"cover"}},
      {"background-image-repeat", {"true"}},
      {"selection-foreground", {"cell-background"}},
      {"selection-background", {"#abcdef"}},
      {"selection-clear-on-typing", {"false"}},
      {"selection-clear-on-copy", {"true"}},
      {"selection-word-chars", {" \\t\\\\x"}},
      {"selection-word-chars", {"\"é│\""}},
      {"minimum-contrast", {"3.1"}},
      {"palette", {"0=#000000", "255=white"}},
      {"palette-generate", {"true"}},
      {"palette-harmonious", {"true"}},
      {"cursor-color", {"cell-foreground"}},
      {"cursor-opacity", {"0.5"}},
      {"cursor-style", {"block_hollow"}},
      {"cursor-style-blink", {"false"}},
      {"cursor-text", {"#010203"}},
      {"cursor-click-to-move", {"false"}},
      {"mouse-hide-while-typing", {"true"}},
      {"scroll-to-bottom", {"output,no-keystroke"}},
      {"mouse-shift-capture", {"always"}},
      {"mouse-reporting", {"false"}},
      {"mouse-scroll-multiplier", {"precision:0.1,discrete:1e-3"}},
      {"background-opacity", {"0.9"}},
      {"background-opacity-cells", {"true"}},
      {"background-blur", {"20"}},
      {"background-blur", {"0x1"}},
      {"background-blur", {"0x0"}},
      {"background-blur", {"macos-glass-clear"}},
      {"background-blur", {"true"}},
      {"unfocused-split-opacity", {"0.15"}},
      {"unfocused-split-fill", {"black"}},
      {"split-divider-color", {"#ff00ff"}},
      {"split-preserve-zoom", {"navigation"}},
      {"search-foreground", {"#101010"}},
      {"search-background", {"cell-foreground"}},
      {"search-selected-foreground", {"cell-background"}},
      {"search-selected-background", {"#202020"}},
      {"command", {"direct:/bin/zsh -l"}},
      {"command", {"shell:direct:odd"}},
      {"initial-command", {"fish --login"}},
      {"initial-command", {"\"/opt/my app/run\""}},
      {"notify-on-command-finish", {"always"}},
      {"notify-on-command-finish-action", {"no-bell,notify"}},
      {"notify-on-command-finish-after", {"1h 30m"}},
      {"notify-on-command-finish-after", {"0"}},
      {"env", {"EDITOR=vim", "PATH=" + repeated('p', 300)}},
      {"input", {"raw:echo hi\\n", "path:/tmp/in.txt"}},
      {"wait-after-command", {"true"}},
      {"abnormal-command-exit-runtime", {"500"}},
      {"scrollback-limit", {"1_000_000"}},
      {"scrollbar", {"never"}},
      {"link", {""}},
      {"link-url", {"false"}},
      {"link-previews", {"osc8"}},
      {"maximize", {"true"}},
      {"fullscreen", {"non-native"}},
      {"title", {"My Terminal"}},
      {"title", {"\"quoted\""}},
      {"class", {"org.example.term"}},
      {"x11-instance-name", {"vorlix"}},
      {"working-directory", {"home"}},
      {"working-directory", {"\" /srv/a b \""}},
      {"keybind", {"ctrl+a=new_tab"}},
      {"keybind", {"clear"}},
      {"keybind",
       {"super+c=unbind", "performable:ctrl+a>n=text: \\x05 ", "chain=esc:\"", "vim/j=scroll_page_down"}},
      {"key-remap", {"right_alt=left_super", "ctrl=super"}},
      {"window-padding-x", {"3,5"}},
      {"window-padding-y", {"7"}},
      {"window-padding-balance", {"equal"}},
      {"window-padding-color", {"extend-always"}},
      {"window-vsync", {"false"}},
      {"window-inherit-working-directory", {"false"}},
      {"tab-inherit-working-directory", {"false"}},
      {"split-inherit-working-directory", {"false"}},
      {"window-inherit-font-size", {"false"}},
      {"window-decoration", {"none"}},
      {"window-title-font-family", {"Inter"}},
      {"window-subtitle", {"working-directory"}},
      {"window-theme", {"dark"}},
      {"window-colorspace", {"display-p3"}},
      {"window-height", {"40"}},
      {"window-width", {"120"}},
      {"window-position-x", {"-100"}},
      {"window-position-y", {"0x10"}},
      {"window-save-state", {"always"}},
      {"window-step-resize", {"true"}},
      {"window-new-tab-position", {"end"}},
      {"window-show-tab-bar", {"never"}},
      {"window-titlebar-background", {"#333333"}},
      {"window-titlebar-foreground", {"#eeeeee"}},
      {"resize-overlay", {"never"}},
      {"resize-overlay-position", {"bottom-right"}},
      {"resize-overlay-duration", {"1s 500ms"}},
      {"focus-follows-mouse", {"true"}},
      {"clipboard-read", {"allow"}},
      {"clipboard-write", {"deny"}},
      {"clipboard-trim-trailing-spaces", {"false"}},
      {"clipboard-paste-protection", {"false"}},
      {"clipboard-paste-bracketed-safe", {"false"}},
      {"title-report", {"true"}},
      {"image-storage-limit", {"0"}},
      {"copy-on-select", {"clipboard"}},
      {"right-click-action", {"copy-or-paste"}},
      {"middle-click-action", {"ignore"}},
      {"click-repeat-interval", {"300"}},
      {"config-file", {"?extra.conf", "\"?literal\""}},
      {"config-default-files", {"false"}},
      {"confirm-close-surface", {"always"}},
      {"quit-after-last-window-closed", {"true"}},
      {"quit-after-last-window-closed-delay", {"5m"}},
      {"quit-after-last-window-closed-delay", {"0"}},
      {"initial-window", {"false"}},
      {"undo-timeout", {"1us"}},
      {"undo-timeout", {"0"}},
      {"quick-terminal-position", {"bottom"}},
      {"quick-terminal-size", {"50%,400px"}},
      {"quick-terminal-size", {"12.5%"}},
      {"gtk-quick-terminal-layer", {"overlay"}},
      {"gtk-quick-terminal-namespace", {"my-ns"}},
      {"quick-terminal-screen", {"mouse"}},
      {"quick-terminal-animation-duration", {"0"}},
      {"quick-terminal-autohide", {"false"}},
      {"quick-terminal-space-behavior", {"remain"}},
      {"quick-terminal-keyboard-interactivity", {"exclusive"}},
      {"shell-integration", {"fish"}},
      {"shell-integration-features", {"no-cursor,sudo"}},
      {"command-palette-entry",
       {"title:Café,action:new_tab", "title:Split,description:\"Right, then down\",action:new_split:right"}},
      {"osc-color-report-format", {"8-bit"}},
      {"vt-kam-allowed", {"true"}},
      {"custom-shader", {"~/shader.glsl"}},
      {"custom-shader-animation", {"always"}},
      {"bell-features", {"audio,no-system"}},
      {"bell-audio-path", {"?/sounds/ding.wav"}},
      {"bell-audio-volume", {"0.25"}},
      {"app-notifications", {"no-config-reload"}},
      {"macos-non-native-fullscreen", {"padded-notch"}},
      {"macos-window-buttons", {"hidden"}},
      {"macos-titlebar-style", {"tabs"}},
      {"macos-titlebar-proxy-icon", {"hidden"}},
      {"macos-dock-drop-behavior", {"new-window"}},
      {"macos-option-as-alt", {"left"}},
      {"macos-window-shadow", {"false"}},
      {"macos-hidden", {"always"}},
      {"macos-auto-secure-input", {"false"}},
      {"macos-secure-input-indication", {"false"}},
      {"macos-applescript", {"false"}},
      {"macos-icon", {"retro"}},
      {"macos-custom-icon", {"~/icon.icns"}},
      {"macos-icon-frame", {"chrome"}},
      {"macos-icon-nimbo-color", {"#123456"}},
      {"macos-icon-screen-color", {"#000000,blue"}},
      {"macos-shortcuts", {"deny"}},
      {"linux-cgroup", {"always"}},
      {"linux-cgroup-memory-limit", {"-0"}},
      {"linux-cgroup-processes-limit", {"4096"}},
      {"linux-cgroup-hard-fail", {"true"}},
      {"gtk-opengl-debug", {"true"}},
      {"gtk-single-instance", {"false"}},
      {"gtk-titlebar", {"false"}},
      {"gtk-tabs-location", {"bottom"}},
      {"gtk-titlebar-hide-when-maximized", {"true"}},
      {"gtk-toolbar-style", {"flat"}},
      {"gtk-titlebar-style", {"tabs"}},
      {"gtk-wide-tabs", {"false"}},
      {"gtk-custom-css", {"a.css", "b.css"}},
      {"desktop-notifications", {"false"}},
      {"progress-style", {"false"}},
      {"bold-color", {"bright"}},
      {"bold-color", {"#ff0000"}},
      {"faint-opacity", {"0.8"}},
      {"term", {"xterm-256color"}},
      {"enquiry-response", {"OK "}},
      {"async-backend", {"epoll"}},
      {"auto-update", {"check"}},
      {"auto-update-channel", {"tip"}},
  };
  return table;
}

// Values are cut to 40 bytes because some samples hold thousands, which would bury the failure
// message.
std::string describe(const Sample& sample) {
  std::string text(sample.key);
  for (const std::string& value : sample.values) text += " [" + value.substr(0, 40) + "]";
  return text;
}

// Applies the sample to a fresh record; null when a value does not parse.
std::unique_ptr<Config> withSample(const Sample& sample) {
  std::unique_ptr<Config> config = freshConfig();
  for (const std::string& value : sample.values) {
    // Stops at the first refused value, since a record with only some of the values would make
    // later comparisons misleading. The failure is already recorded here, so callers just skip a
    // null result.
    if (const Result<void> parsed = config->parseField(sample.key, value); !parsed) {
      ADD_FAILURE() << describe(sample) << ": " << fmt::format("{}", parsed.error());
      return nullptr;
    }
  }
  return config;
}

// Makes a new key without a sample fail here, as the tests that loop over the samples would
// otherwise leave it out silently.
TEST(ConfigFormat, EveryKeyHasASample) {
  std::set<std::string_view> covered;
  for (const Sample& sample : samples()) covered.insert(sample.key);
  // Proves that each known name has a sample, but would not notice a sample whose name is unknown.
  for (const std::string_view name : key_names) EXPECT_TRUE(covered.contains(name)) << name;
  // Repeated keys count once in the set. With all names found above, an equal count leaves no room
  // for an unknown name: one misspelt key beside the full list would give key_count + 1.
  EXPECT_EQ(covered.size(), key_count);
}

// Each sample is written as its own key's lines alone and loaded into a default record. Whatever
// setting the sample changed must therefore come back from those lines.
TEST(ConfigFormat, EverySampleReadsBackAsTheSameRecord) {
  const std::unique_ptr<Config> fresh = freshConfig();
  for (const Sample& sample : samples()) {
    const std::optional<Key> key = keyFromName(sample.key);
    // An ASSERT because the key is dereferenced below.
    ASSERT_TRUE(key) << sample.key;
    const std::unique_ptr<Config> set = withSample(sample);
    if (!set) continue;
    if (isWrittenHere(*key)) {
      // A sample equal to the default would read back correctly even if nothing were written,
      // because the loading record starts with the defaults. It would prove nothing, so it counts
      // as a failure.
      EXPECT_FALSE(sameKey(*fresh, *set, *key)) << describe(sample) << " is the default";
    }

    const std::string text = formattedKey(*set, *key);
    const std::unique_ptr<Config> loaded = freshConfig();
    loadBack(*loaded, text);
    // The context includes the written text, so a mismatch shows the very lines that were read
    // back.
    expectSameKeys(*set, *loaded, describe(sample) + " written as\n" + text);
  }
}

// Covers a list whose default is not empty, in the two states where reading back could go wrong:
// no entries at all, and exactly the default entries.
TEST(ConfigFormat, CommandPaletteListsReadBackWithoutTheDefaultsAddedAgain) {
  const std::unique_ptr<Config> emptied = freshConfig();
  // No value empties the list, whereas an empty value brings the defaults back, as the test after
  // this one checks.
  ASSERT_TRUE(emptied->parseField("command-palette-entry", std::nullopt));
  // The empty list has to be written as the bare key. With " = " after it the line would carry an
  // empty value and restore the default entries.
  EXPECT_EQ(formattedKey(*emptied, Key::command_palette_entry), "command-palette-entry\n");

  const std::unique_ptr<Config> defaults = freshConfig();
  // The loading record already holds the default entries. Lines that merely added to them would
  // give the defaults twice, or leave them in place for the emptied list, and the comparison below
  // would fail.
  for (const Config* written : {emptied.get(), defaults.get()}) {
    const std::unique_ptr<Config> loaded = freshConfig();
    loadBack(*loaded, formattedKey(*written, Key::command_palette_entry));
    EXPECT_EQ(loaded->command_palette_entry, written->command_palette_entry);
  }
}

// Starts from a record that the sample has changed, so the empty value has something to undo. The
// written text is compared, not the fields, so the check is that the key looks untouched in a
// configuration file.
TEST(ConfigFormat, AnEmptyValueWritesTheDefaultAgain) {
  const std::unique_ptr<Config> fresh = freshConfig();
  for (const Sample& sample : samples()) {
    const std::unique_ptr<Config> config = withSample(sample);
    if (!config) continue;
    // The empty string is a present value, as in a line with nothing after the equals sign; it is
    // not the same as passing no value.
    ASSERT_TRUE(config->parseField(sample.key, ""));
    const Key key = *keyFromName(sample.key);
    EXPECT_EQ(formattedKey(*config, key), formattedKey(*fresh, key)) << describe(sample);
  }
}

// The text need not repeat the input, only read back as the same value. For example 90m becomes 1h
// 30m, ctrl=super becomes one line each for the left and right key, and a theme with the same name
// for light and dark becomes that single name. An adjustment of 20% comes out as
// 19.999999999999996%, which the samples above show to read back equal.
TEST(ConfigFormat, WritesEachFormAsLoadingReadsIt) {
  const std::string long_path = "PATH=" + repeated('p', 300);
  const struct {
    std::string_view key;
    std::vector<std::string> values;  // applied to a fresh record
    // The complete output, newlines included, so an extra or missing line fails. An empty string
    // means that no line is written at all, which differs from a line with an empty value such as
    // "env = ".
    std::string written;
  } cases[] = {
      {"font-size", {}, "font-size = 13\n"},
      {"font-size", {"13.5"}, "font-size = 13.5\n"},
      {"minimum-contrast", {"1e-7"}, "minimum-contrast = 0.0000001\n"},
      {"cursor-style-blink", {}, "cursor-style-blink = \n"},
      {"cursor-style-blink", {"true"}, "cursor-style-blink = true\n"},
      {"adjust-cell-width", {}, "adjust-cell-width = \n"},
      {"background-image", {}, "background-image = \n"},
      {"working-directory", {}, "working-directory = \n"},
      {"quick-terminal-size", {}, ""},
      {"quick-terminal-size", {"50%,400px"}, "quick-terminal-size = 50%,400px\n"},
      {"link", {}, ""},
      {"keybind", {"clear"}, "keybind = clear\n"},
      {"keybind",
       {"clear", "a=text:\\x05", "t/b=text: "},
       "keybind = clear\nkeybind = a=text:\\x05\nkeybind = \"t/b=text: \"\n"},
      {"theme", {"light:Calm,dark:Calm"}, "theme = Calm\n"},
      {"theme", {"light:A,dark:B"}, "theme = light:A,dark:B\n"},
      {"theme", {"light:\"a,b\",dark:B"}, "theme = light:\"a,b\",dark:B\n"},
      {"window-padding-x", {"3"}, "window-padding-x = 3\n"},
      {"window-padding-x", {"3,5"}, "window-padding-x = 3,5\n"},
      {"adjust-cell-height", {"20%"}, "adjust-cell-height = 19.999999999999996%\n"},
      {"adjust-cell-height", {"-1"}, "adjust-cell-height = -1\n"},
      {"undo-timeout", {"0"}, "undo-timeout = 0\n"},  // empty would read back as the default
      {"undo-timeout", {"90m"}, "undo-timeout = 1h 30m\n"},
      {"undo-timeout", {"1000ns"}, "undo-timeout = 1\u00b5s\n"},
      {"quit-after-last-window-closed-delay", {}, "quit-after-last-window-closed-delay = \n"},
      {"font-codepoint-map", {"U+E0B0=Symbols"}, "font-codepoint-map = U+E0B0=Symbols\n"},
      {"font-codepoint-map", {"U+1F600-U+1F64F=Emoji"}, "font-codepoint-map = U+1F600-U+1F64F=Emoji\n"},
      {"font-codepoint-map", {}, "font-codepoint-map = \n"},
      {"freetype-load-flags",
       {"hinting,no-autohint,no-light"},
       "freetype-load-flags = hinting,no-force-autohint,no-monochrome,no-autohint,no-light\n"},
      {"font-synthetic-style", {}, "font-synthetic-style = bold,italic,bold-italic\n"},
      {"key-remap", {"right_alt=left_super"}, "key-remap = right_alt=left_super\n"},
      {"key-remap", {"ctrl=super"}, "key-remap = left_ctrl=left_super\nkey-remap = right_ctrl=left_super\n"},
      {"env", {long_path}, "env = " + long_path + "\n"},
      {"env", {"A=1", "B=2"}, "env = A=1\nenv = B=2\n"},
      {"env", {}, "env = \n"},
      {"font-family", {"A", "B"}, "font-family = A\nfont-family = B\n"},
      {"config-file", {}, "config-file = \n"},
      {"config-file", {"\"?literal\""}, "config-file = \"\"?literal\"\"\n"},
      {"background-image", {" spaced "}, "background-image = \" spaced \"\n"},
      {"term", {}, "term = xterm-nimbrel\n"},
      {"term", {" x "}, "term = \" x \"\n"},
      {"title", {"\"q\""}, "title = \"\"q\"\"\n"},
      {"enquiry-response", {}, "enquiry-response = \n"},
      {"background-blur", {}, "background-blur = false\n"},
      {"background-blur", {"0x1"}, "background-blur = 01\n"},
      {"background-blur", {"200"}, "background-blur = 200\n"},
      {"mouse-scroll-multiplier", {}, "mouse-scroll-multiplier = precision:1,discrete:3\n"},
      {"macos-icon-screen-color", {}, "macos-icon-screen-color = \n"},
      {"macos-icon-screen-color", {"#000000,blue"}, "macos-icon-screen-color = #000000,#0000ff\n"},
      {"bold-color", {"bright"}, "bold-color = bright\n"},
      {"selection-word-chars", {}, "selection-word-chars = \\x20\\t'\"\u2502`|:;,()[]{}<>$\n"},
      {"command", {"direct:a b"}, "command = direct:a b\n"},
      {"window-position-x", {"-100"}, "window-position-x = -100\n"},
      {"cursor-style", {}, "cursor-style = block\n"},
  };
  // A row without values leaves the record as it was made, so it pins how the default is written.
  // A wrong row doesn't end the loop, so all mismatches show in one run.
  for (const auto& c : cases) {
    const std::unique_ptr<Config> config = withSample({c.key, c.values});
    if (!config) continue;
    EXPECT_EQ(formattedKey(*config, *keyFromName(c.key)), c.written) << c.key;
  }
}

// One changed colour still gives the full table, so the output does not depend on which entries
// the user set.
TEST(ConfigFormat, ThePaletteIsAlways256Lines) {
  const std::unique_ptr<Config> config = withSample({"palette", {"3=#010203"}});
  const std::string text = formattedKey(*config, Key::palette);
  std::size_t index = 0;
  for (std::string_view rest = text; !rest.empty(); ++index) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    // The expected index is part of the prefix, so this checks the order as well as the form. The
    // "=#" after it keeps "palette = 3" from matching the line for 30.
    EXPECT_TRUE(line.starts_with(fmt::format("palette = {}=#", index))) << line;
    rest.remove_prefix(end + 1);
  }
  EXPECT_EQ(index, 256u);
  // Entry 3 carries the colour set above while entries 0 to 2 keep their defaults, so the change
  // reached the right place and no neighbour.
  EXPECT_TRUE(text.starts_with("palette = 0=#1d1f21\npalette = 1=#cc6666\npalette = 2=#b5bd68\npalette = 3=#010203\n"));
  EXPECT_TRUE(text.ends_with("palette = 255=#eeeeee\n"));
}

// Word characters that need care on the way back: U+0000 and controls,
// blanks and the backslash are escaped, surrogates too; double quotes at both
// edges; UTF-8 of two, three and four bytes.
constexpr char32_t awkward_codepoints[] = {U'"',  U'a', U'\0', U' ', U'\t', U'\\', U'\n', U'\r', 0x01,  0x1b,
                                           0x7f, U'é', U'│',  U'😀', 0xd800, 0xdfff, U'"'};

// `count` word characters, taken in turn from the awkward ones.
std::vector<char32_t> awkwardWordChars(std::size_t count) {
  std::vector<char32_t> chars;
  // The table has 17 entries and is repeated. For 10,000 characters that is 588 full rounds and 4
  // more, so the value starts with a double quote, ends with a blank, and has two quotes side by
  // side wherever one round meets the next.
  for (std::size_t i = 0; i < count; ++i) chars.push_back(awkward_codepoints[i % std::size(awkward_codepoints)]);
  return chars;
}

// The characters as the field parser reads them, each a "\u{...}" escape: a
// spelling the writer never uses.
std::string asUnicodeEscapes(const std::vector<char32_t>& chars) {
  std::string text;
  for (const char32_t c : chars) text += fmt::format("\\u{{{:x}}}", std::uint32_t(c));
  return text;
}

// A command line of exactly `size` bytes, quotes and multi-byte characters
// among its words.
std::string longCommandLine(std::size_t size) {
  // The start takes 11 bytes, so size must be at least that, or the subtraction at the end would
  // wrap around. Each added piece is 12 bytes: é counts two and │ three. The loop stops while 1 to
  // 12 bytes are still open and the z's fill them. For 65,536 bytes, 5,460 pieces reach 65,531 and
  // five z's follow.
  std::string text = "printf '%s'";
  while (text.size() + 12 < size) text += " \"é│\" a\\b";
  return text + repeated('z', size - text.size());
}

// Both long values sit in one record and go through formatConfig, so the lines of the other keys
// must survive around them.
TEST(ConfigFormat, LongWordCharactersAndCommandsAreWrittenWholeAndReadBack) {
  const std::vector<char32_t> chars = awkwardWordChars(10'000);
  const std::string command = longCommandLine(64 * 1024);
  const std::unique_ptr<Config> config = freshConfig();
  // Going through the parser, not setting the field directly, gives the record exactly the state
  // that a file would.
  ASSERT_TRUE(config->parseField("selection-word-chars", asUnicodeEscapes(chars)));
  ASSERT_TRUE(config->parseField("command", command));

  StringWriter out;
  ASSERT_TRUE(formatConfig(*config, out));
  const std::unique_ptr<Config> loaded = freshConfig();
  loadBack(*loaded, out.text);

  // The parsed record holds a U+0000 in front of the given characters, so 10,001 are expected. The
  // U+0000 entries among the characters themselves must stay as well; duplicates are not removed.
  std::vector<char32_t> expected = {U'\0'};
  expected.insert(expected.end(), chars.begin(), chars.end());
  // A view into the loaded record, valid only while that record lives and its list is unchanged.
  // It is copied into a vector below, as spans have no equality operator.
  const std::span<const char32_t> read = loaded->selection_word_chars.codepoints.items();
  EXPECT_EQ(std::vector(read.begin(), read.end()), expected);
  ASSERT_TRUE(loaded->command);
  // A command without the "direct:" prefix is kept as a shell command, so this alternative must be
  // the one held. The pointer is checked before use because get_if gives null for another
  // alternative.
  const auto* shell = std::get_if<Command::Shell>(&loaded->command->value);
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->command, command);
  expectSameKeys(*config, *loaded, "show-config");
}

// Long values for the forms made of several parts, such as pairs, lists, prefixed paths and
// chained key bindings, where a cut could fall in any part.
TEST(ConfigFormat, LongValuesOfEveryFormAreWrittenWhole) {
  std::string direct_args = "direct:run";
  // Makes the length out of many short arguments instead of one long one: 2,000 times four bytes
  // after the ten of "direct:run", 8,010 in all.
  for (int i = 0; i < 2000; ++i) direct_args += " arg";
  const Sample long_values[] = {
      {"theme", {"light:" + repeated('a', 3000) + ",dark:" + repeated('b', 3000)}},
      {"font-variation", {"wght=1e300"}},
      {"font-codepoint-map", {"U+0041=A", "U+0042=" + repeated('f', 5000)}},
      {"clipboard-codepoint-map", {"U+0041=" + repeated('r', 5000)}},
      {"background-image", {"?/" + repeated('p', 5000)}},
      {"config-file", {"/" + repeated('c', 5000)}},
      {"env", {"LONG=" + repeated('v', 5000)}},
      {"input", {"raw:" + repeated('i', 5000), "path:/" + repeated('j', 5000)}},
      {"initial-command", {direct_args}},
      {"command-palette-entry", {"title:" + repeated('t', 5000) + ",description:é,action:quit"}},
      {"keybind", {"a=text:" + repeated('k', 5000), "chain=text:" + repeated('l', 5000)}},
      {"keybind", {repeated('n', 2000) + "/a=new_tab"}},
  };
  for (const Sample& sample : long_values) {
    const std::unique_ptr<Config> set = withSample(sample);
    if (!set) continue;
    const Key key = *keyFromName(sample.key);
    StringWriter out;
    const Result<void> written = formatKey(*set, key, out);
    EXPECT_TRUE(written) << describe(sample);
    // After an error the text may end in the middle of a value; loading it would only add
    // misleading failures.
    if (!written) continue;
    const std::unique_ptr<Config> loaded = freshConfig();
    loadBack(*loaded, out.text);
    EXPECT_TRUE(sameKey(*set, *loaded, key)) << describe(sample);
  }
}

// The writer's error has to come back unchanged, both from the whole record and from a single key.
TEST(ConfigFormat, WritingStopsAtTheWritersError) {
  const std::unique_ptr<Config> config = freshConfig();
  // No room at all, a little, and enough for several short lines. Each is far too small, as the
  // palette alone takes more than 5,000 bytes.
  for (const std::size_t room : {0, 12, 300}) {
    ShortWriter out(room);
    EXPECT_EQ(formatConfig(*config, out), fail(Error::WriteFailed)) << room;
  }
  // Twelve bytes is exactly the length of "font-size = ", so the failure falls on the value. What
  // was accepted before it stays in the writer; nothing is taken back.
  ShortWriter out(12);
  EXPECT_EQ(formatKey(*config, Key::font_size, out), fail(Error::WriteFailed));
  EXPECT_EQ(out.text, "font-size = ");
}

// A value is wrapped in quotes when it has a blank at either edge or already starts and ends with
// a quote, because the reader takes one outer pair off. A quote on one side only, or a single
// quote character as the whole value, is no pair and is written as it is.
TEST(ConfigFormat, EntryAndCommentLines) {
  const struct {
    std::string_view value;
    std::string_view entry;
  } entries[] = {
      {"13", "k = 13\n"},
      {"", "k = \n"},
      {"a b", "k = a b\n"},
      {" a", "k = \" a\"\n"},
      {"a\t", "k = \"a\t\"\n"},
      {"\"a\"", "k = \"\"a\"\"\n"},
      {"\"a", "k = \"a\n"},
      {"\"", "k = \"\n"},
  };
  for (const auto& c : entries) {
    StringWriter out;
    ASSERT_TRUE(formatEntry("k", c.value, out));
    EXPECT_EQ(out.text, c.entry);
    // Cuts out the value as the file has it: four bytes of "k = " in front and the newline at the
    // end. For "k = 13\n", seven bytes long, that leaves the two bytes "13", which the reader's
    // rule must turn back into the original.
    EXPECT_EQ(asFileReaderGivesIt(out.text.substr(4, out.text.size() - 5)), c.value);
  }
  // An empty text still gives a comment line with its trailing blank, so empty lines inside
  // documentation remain comments.
  for (const auto& [text, line] : {std::pair{"", "# \n"}, std::pair{"Some help.", "# Some help.\n"}}) {
    StringWriter out;
    ASSERT_TRUE(formatCommentLine(out, text));
    EXPECT_EQ(out.text, line);
  }
  ShortWriter out(1);
  EXPECT_EQ(formatCommentLine(out, "x"), fail(Error::WriteFailed));

  // A value that fails on its own fails before any of its line is written.
  StringWriter failed;
  // Stands in for a value that is written by a function: it puts out some bytes and then reports
  // an error of its own, not the writer's.
  const auto half_written = [](input::Writer& to) -> Result<void> {
    TRY(to.write("half"));
    return fail(Error::InvalidValue);
  };
  EXPECT_EQ(formatEntry("k", half_written, failed), fail(Error::InvalidValue));
  // Neither "k = " nor "half" may have reached the output. This differs from a writer that runs
  // out of room, where the bytes already accepted remain.
  EXPECT_EQ(failed.text, "");
}

}  // namespace
}  // namespace nimbrel::config
