/*
 * Checks the config key table, the default record, the parsing of single entries and one
 * compatibility setting, using GoogleTest. Most tests build a default record through freshConfig,
 * feed it key and value text through parseField, then read the typed fields back. Expected values
 * are written out as literals, so changing a default or adding a key means changing the matching
 * number here. No record is shared between tests. The allocation test calls makeDefault itself,
 * because it needs an allocator that fails on demand.
 */
#include "config/Config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "support/OnigTesting.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

// Each call builds a separate record owned by the caller, so a test can change one and still
// compare it with an untouched second one.
std::unique_ptr<Config> freshConfig() {
  Result<std::unique_ptr<Config>> config = Config::makeDefault();
  EXPECT_TRUE(config.has_value());
  return std::move(*config);
}

// Pins positions as well as names: the first key is 0, keybind is 96 and the last is 202, one less
// than the count of 203. Inserting a key before any of these shifts the later ones and fails here.
TEST(KeyTable, NamesTagsAndRepeatingKeys) {
  EXPECT_EQ(key_count, 203u);
  EXPECT_EQ(keyName(Key(0)), "language");
  EXPECT_EQ(std::size_t(Key::keybind), 96u);
  EXPECT_EQ(keyName(Key(202)), "auto-update-channel");
  // class is a C++ keyword, so the enumerator carries a trailing underscore that must not show up
  // in the key's text. Inner underscores become hyphens instead, as the x11 key shows.
  EXPECT_EQ(keyName(Key::class_), "class");
  EXPECT_EQ(keyName(Key::x11_instance_name), "x11-instance-name");

  // A set drops duplicates, so its size equals key_count only if no two keys share a name.
  const std::set<std::string_view> unique(key_names.begin(), key_names.end());
  EXPECT_EQ(unique.size(), key_count);
  for (const std::string_view name : key_names) {
    EXPECT_TRUE(std::ranges::all_of(name, [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }))
        << name;
    // Round trip from name to key and back. A failed lookup leaves the optional empty, which
    // compares unequal to the name, so a key that cannot be found fails here too.
    EXPECT_EQ(keyFromName(name).transform(keyName), name);
  }

  // Gathers the names flagged as repeating and compares them as sets, so table order does not
  // matter but a missing or extra flag does.
  std::set<std::string_view> repeating;
  for (std::size_t i = 0; i < key_count; ++i) {
    if (key_repeats[i]) repeating.insert(key_names[i]);
  }
  const std::set<std::string_view> expected = {
      "font-family", "font-family-bold", "font-family-italic", "font-family-bold-italic", "font-feature",
      "font-variation", "font-variation-bold", "font-variation-italic", "font-variation-bold-italic",
      "font-codepoint-map", "clipboard-codepoint-map", "palette", "env", "input", "link", "keybind", "key-remap",
      "config-file", "command-palette-entry", "custom-shader", "gtk-custom-css"};
  EXPECT_EQ(repeating, expected);
}

// Lookup does not fold case, swap underscores for hyphens, trim spaces or accept an empty name.
// bold-is-bright is no key of the table either; its value goes through compatBoldIsBright, tested
// at the end.
TEST(KeyTable, LookupIsExact) {
  for (const std::string_view name : {"Font-Size", "FONT-SIZE", "font_size", "font-size ", "", "bold-is-bright"}) {
    EXPECT_FALSE(keyFromName(name).has_value()) << name;
  }
}

TEST(ConfigDefault, HoldsTheTableDefaults) {
  const auto config = freshConfig();
  EXPECT_EQ(config->term, "xterm-nimbrel");
  EXPECT_EQ(config->gtk_quick_terminal_namespace, "nimbrel-quick-terminal");
  EXPECT_EQ(config->background, rgb(0x03, 0x07, 0x14));
  EXPECT_EQ(config->foreground, rgb(0xff, 0xff, 0xff));
  EXPECT_EQ(config->search_background, terminalRgb(0xff, 0xe0, 0x82));
  EXPECT_EQ(config->font_size, 13.0f);
  EXPECT_EQ(config->scrollback_limit, 10'000'000u);
  // The timeout is held in nanoseconds, so 5'000'000'000 is five seconds.
  EXPECT_EQ(config->undo_timeout.nanoseconds, 5'000'000'000u);
  EXPECT_EQ(config->cursor_style, CursorStyle::block);
  EXPECT_EQ(config->osc_color_report_format, OscColorReportFormat::sixteen_bit);
  EXPECT_EQ(config->window_show_tab_bar, WindowShowTabBar::auto_);
  EXPECT_EQ(config->window_padding_x, (WindowPadding{2, 2}));
  // Optional settings start out empty rather than holding a value, which lets a reader tell "not
  // set" from an explicit false.
  EXPECT_FALSE(config->cursor_style_blink.has_value());
  EXPECT_FALSE(config->command.has_value());
  EXPECT_FALSE(config->_xdg_terminal_exec);
  EXPECT_EQ(config->_diagnostics.size(), 0u);
  EXPECT_EQ(config->_replay_steps.size(), 0u);
  EXPECT_EQ(config->_conditional_state.theme, ConditionalTheme::light);
  EXPECT_FALSE(config->keybind.set().empty());
  // The command-palette-entry row of the Entries test relies on this count: adding one command to
  // these 88 must give 89.
  EXPECT_EQ(config->command_palette_entry.commands().size(), 88u);
}

// Entries 16 to 231 form a 6x6x6 colour cube and 232 to 255 a grey ramp.
TEST(ConfigDefault, PaletteCubeAndGreyRamp) {
  const auto config = freshConfig();
  const auto& colors = config->palette.colors;
  EXPECT_EQ(colors[0], rgb(0x1d, 0x1f, 0x21));
  EXPECT_EQ(colors[15], rgb(0xea, 0xea, 0xea));
  EXPECT_EQ(colors[16], rgb(0, 0, 0));
  // The cube index is 16 + 36r + 6g + b with levels 0 to 5. Levels 1, 2 and 3 give 16 + 36 + 12 +
  // 3 = 67, and those levels map to 0x5f, 0x87 and 0xaf. The last cube entry is 16 + 180 + 30 + 5
  // = 231.
  EXPECT_EQ(colors[16 + 36 * 1 + 6 * 2 + 3], rgb(0x5f, 0x87, 0xaf));
  EXPECT_EQ(colors[231], rgb(0xff, 0xff, 0xff));
  EXPECT_EQ(colors[232], rgb(0x08, 0x08, 0x08));
  // The ramp climbs by 10 from 8, so its 24th and last step is 8 + 23 * 10 = 238, which is 0xee.
  EXPECT_EQ(colors[255], rgb(0xee, 0xee, 0xee));
  // Bits in set mark colours given by an entry, as the palette row of the Entries test shows;
  // filling in the defaults must not set them.
  EXPECT_TRUE(config->palette.set.none());
}

TEST(ConfigDefault, WordCharactersAndTheBuiltInLink) {
  const auto config = freshConfig();
  const auto& chars = config->selection_word_chars.codepoints;
  // The list holds code points and counts its leading NUL as an element, so its length cannot be
  // found by looking for a terminator. The ASSERT guards the indexing below it.
  ASSERT_EQ(chars.size(), 20u);
  EXPECT_EQ(chars[0], U'\0');
  EXPECT_EQ(chars[5], U'\u2502');
  EXPECT_EQ(chars[19], U'$');

  ASSERT_EQ(config->link.links.size(), 1u);
  const std::string_view pattern = config->link.links[0].regex;
  // Pins the pattern's length, so any edit to the built-in expression has to be made here as well.
  // What it matches is tested below.
  EXPECT_EQ(pattern.size(), 717u);
  EXPECT_TRUE(config->link.links[0].highlight_mods.has(input::Mods::super));

  struct Case {
    std::string_view line;
    std::string_view match;
  };
  // Punctuation after a link stays out of the match: the comma after the first address and the
  // full stop after the mail address are dropped. In the last line the bare [::1] is passed over
  // and the match starts at http.
  for (const Case& c : {Case{"see https://example.com/a/b, then", "https://example.com/a/b"},
                        Case{"mail mailto:someone@example.org.", "mailto:someone@example.org"},
                        Case{"edit ./src/main.cpp now", "./src/main.cpp"},
                        Case{"at [::1] only http://[::1]:8080/x", "http://[::1]:8080/x"}}) {
    const auto match = oni::testing::firstMatch(pattern, c.line);
    ASSERT_TRUE(match.has_value()) << c.line;
    // The match is a pair of start and end offsets, while substr wants a length, hence the
    // subtraction.
    EXPECT_EQ(c.line.substr(match->first, match->second - match->first), c.match) << c.line;
  }
}

// Makes the first allocation fail, then the second, and so on, until makeDefault gets through
// without reaching the failing one. The loop has no upper bound of its own; that first success
// ends it.
TEST(ConfigDefault, EveryFailedAllocationLeavesNothingAllocated) {
  for (std::size_t fail_at = 1;; ++fail_at) {
    testing::FailingAllocator allocator(fail_at);
    {
      // The result lives in an inner scope so that it is destroyed before live_bytes is read
      // below.
      Result<std::unique_ptr<Config>> config = Config::makeDefault(allocator);
      if (config) {
        // Success is accepted only if no allocation failed. Otherwise makeDefault would have
        // swallowed a failure and returned a record regardless.
        EXPECT_FALSE(allocator.failed());
        break;
      }
      EXPECT_EQ(config.error(), Error::OutOfMemory) << fail_at;
    }
    // Reached only after a failed attempt: whatever had been allocated before the failure must
    // have been given back.
    EXPECT_EQ(allocator.live_bytes, 0u) << fail_at;
  }
}

// One entry applied to a fresh record: its result, then a check of the
// record afterwards.
struct Entry {
  std::string_view key;
  // Empty means the key stood alone with no value, which differs from an empty string. For
  // font-family the former is ValueRequired, while the latter restores the default.
  std::optional<std::string_view> value;
  // Empty means the entry must be accepted; otherwise this is the exact error expected.
  std::optional<Error> error;
  // Runs for rejected entries as well, so those rows can show that the field kept its earlier
  // value.
  std::function<bool(const Config&)> holds;
};

TEST(ConfigParseField, Entries) {
  // Numbers may carry a base prefix and inner underscores: 0x10 gives 16 and 1_000_000 is
  // accepted, but a leading underscore is not. An unsigned field takes -0 and refuses -1.
  // Out-of-range values are rejected, not clamped, as 70000 and 256 show. The keybind row's 79 is
  // the row count of the Linux binding table.
  const Entry entries[] = {
      {"font-size", "14.5", {}, [](const Config& c) { return c.font_size == 14.5f; }},
      {"font-size", std::nullopt, Error::ValueRequired, [](const Config& c) { return c.font_size == 13.0f; }},
      {"font-size", "big", Error::InvalidValue, [](const Config& c) { return c.font_size == 13.0f; }},
      {"maximize", std::nullopt, {}, [](const Config& c) { return c.maximize; }},
      {"maximize", "T", {}, [](const Config& c) { return c.maximize; }},
      {"maximize", "1", {}, [](const Config& c) { return c.maximize; }},
      {"maximize", "yes", Error::InvalidValue, [](const Config& c) { return !c.maximize; }},
      {"initial-window", "F", {}, [](const Config& c) { return !c.initial_window; }},
      {"initial-window", "0", {}, [](const Config& c) { return !c.initial_window; }},
      {"cursor-style-blink", std::nullopt, {}, [](const Config& c) { return c.cursor_style_blink == true; }},
      {"cursor-style", "Block", Error::InvalidValue, [](const Config& c) { return c.cursor_style == CursorStyle::block; }},
      {"cursor-style", "block_hollow", {}, [](const Config& c) { return c.cursor_style == CursorStyle::block_hollow; }},
      {"cursor-style", std::nullopt, Error::ValueRequired, [](const Config&) { return true; }},
      {"Font-Size", "14", Error::InvalidField, [](const Config& c) { return c.font_size == 13.0f; }},
      {"no-such-key", "1", Error::InvalidField, [](const Config&) { return true; }},
      {"window-position-x", "-100", {}, [](const Config& c) { return c.window_position_x == -100; }},
      {"window-position-x", "0x10", {}, [](const Config& c) { return c.window_position_x == 16; }},
      {"window-position-x", "70000", Error::InvalidValue, [](const Config& c) { return !c.window_position_x; }},
      {"font-thicken-strength", "256", Error::InvalidValue,
       [](const Config& c) { return c.font_thicken_strength == 255; }},
      {"scrollback-limit", "1_000_000", {}, [](const Config& c) { return c.scrollback_limit == 1'000'000; }},
      {"scrollback-limit", "_1000", Error::InvalidValue, [](const Config& c) { return c.scrollback_limit == 10'000'000; }},
      {"linux-cgroup-memory-limit", "-0", {}, [](const Config& c) { return c.linux_cgroup_memory_limit == 0u; }},
      {"linux-cgroup-memory-limit", "-1", Error::InvalidValue,
       [](const Config& c) { return !c.linux_cgroup_memory_limit; }},
      {"config-file", "?extra.conf", {},
       [](const Config& c) {
         // A leading question mark makes the path optional and is stripped from it.
         const auto paths = c.config_file.paths();
         return paths.size() == 1 && paths[0].path == "extra.conf" && paths[0].kind == Path::Kind::optional;
       }},
      {"config-file", "\"?extra.conf\"", {},
       [](const Config& c) {
         // Inside quotes the question mark belongs to the path, so the file stays required.
         const auto paths = c.config_file.paths();
         return paths.size() == 1 && paths[0].path == "?extra.conf" && paths[0].kind == Path::Kind::required;
       }},
      {"config-file", "?", {}, [](const Config& c) { return c.config_file.paths().empty(); }},
      {"background-image", "?", {}, [](const Config& c) { return !c.background_image; }},
      {"background-image", "?bg.png", {},
       [](const Config& c) { return c.background_image && c.background_image->kind == Path::Kind::optional; }},
      {"link", "https?://.*", Error::NotImplemented, [](const Config& c) { return c.link.links.size() == 1; }},
      {"link", std::nullopt, Error::NotImplemented, [](const Config& c) { return c.link.links.size() == 1; }},
      {"link", "", {}, [](const Config& c) { return c.link.links.empty(); }},
      {"bold-color", "bright", {},
       [](const Config& c) { return c.bold_color && std::holds_alternative<BoldColor::Bright>(c.bold_color->value); }},
      {"bold-color", "Bright", Error::InvalidCharacter, [](const Config& c) { return !c.bold_color; }},
      {"bold-color", "red", {}, [](const Config& c) { return c.bold_color == BoldColor{rgb(0xff, 0, 0)}; }},
      {"term", "xterm", {}, [](const Config& c) { return c.term == "xterm"; }},
      {"term", "", {}, [](const Config& c) { return c.term == "xterm-nimbrel"; }},
      {"title", "  spaced  ", {}, [](const Config& c) { return c.title == "  spaced  "; }},
      {"window-decoration", "false", {}, [](const Config& c) { return c.window_decoration == WindowDecoration::none; }},
      {"clipboard-write", "ask", {}, [](const Config& c) { return c.clipboard_write == ClipboardWrite::ask; }},
      {"macos-option-as-alt", "left", {},
       [](const Config& c) { return c.macos_option_as_alt == MacosOptionAsAlt::left; }},
      {"theme", "light:Paper,dark:Night", {},
       [](const Config& c) { return c.theme && c.theme->light == "Paper" && c.theme->dark == "Night"; }},
      {"adjust-cell-height", "20%", {}, [](const Config& c) { return c.adjust_cell_height.has_value(); }},
      {"palette", "1=#010203", {},
       [](const Config& c) { return c.palette.colors[1] == rgb(1, 2, 3) && c.palette.set.test(1); }},
      {"font-family", "Iosevka", {},
       [](const Config& c) { return c.font_family.list.size() == 1 && c.font_family.list[0] == "Iosevka"; }},
      {"font-family", std::nullopt, Error::ValueRequired, [](const Config& c) { return c.font_family.list.empty(); }},
      {"env", "EDITOR=vi", {}, [](const Config& c) { return !(c.env == EnvironmentMap{}); }},
      {"keybind", "ctrl+z=ignore", {}, [](const Config& c) { return c.keybind.set().bindings().size() > 79; }},
      {"command-palette-entry", "title:Quit,action:quit", {},
       [](const Config& c) { return c.command_palette_entry.commands().size() == 89; }},
  };
  for (const Entry& entry : entries) {
    // A new record for each row keeps rows independent, so they can be reordered or added freely.
    const auto config = freshConfig();
    const Result<void> result = config->parseField(entry.key, entry.value);
    const std::string label = std::string(entry.key) + " = " + std::string(entry.value.value_or("(none)"));
    if (entry.error) {
      // Fatal, because the next line reads the error, which exists only if the entry was refused.
      ASSERT_FALSE(result.has_value()) << label;
      EXPECT_EQ(result.error(), *entry.error) << label;
    } else {
      // GoogleTest evaluates the streamed text only when the check fails, so error() is not called
      // on a successful result.
      EXPECT_TRUE(result.has_value()) << label << ": " << errorName(result.error());
    }
    EXPECT_TRUE(entry.holds(*config)) << label;
  }
}

// Moves the fields away from their defaults, clears each with an empty value, then compares with a
// second, untouched record. This covers plain, optional and repeating keys alike.
TEST(ConfigParseField, EmptyValuesRestoreDefaults) {
  const auto config = freshConfig();
  const auto defaults = freshConfig();
  for (const auto& [key, value] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
           {"font-size", "20"}, {"term", "vt100"}, {"palette", "0=#ffffff"}, {"cursor-style-blink", "true"},
           {"selection-word-chars", "ab"}, {"font-family", "Mono"}, {"keybind", "ctrl+z=ignore"},
           {"keybind", "clear"}, {"command-palette-entry", "title:Quit,action:quit"}, {"env", "A=b"},
           {"window-padding-x", "4,8"}, {"scroll-to-bottom", "output"}}) {
    ASSERT_TRUE(config->parseField(key, value).has_value()) << key;
  }
  for (const std::string_view key : {"font-size", "term", "palette", "cursor-style-blink", "selection-word-chars",
                                     "font-family", "keybind", "command-palette-entry", "env", "window-padding-x",
                                     "scroll-to-bottom"}) {
    // The empty string is passed explicitly; leaving the value out would make font-size fail with
    // ValueRequired.
    ASSERT_TRUE(config->parseField(key, "").has_value()) << key;
  }
  EXPECT_EQ(config->font_size, defaults->font_size);
  EXPECT_EQ(config->term, defaults->term);
  EXPECT_EQ(config->palette, defaults->palette);
  EXPECT_EQ(config->cursor_style_blink, defaults->cursor_style_blink);
  EXPECT_EQ(config->selection_word_chars, defaults->selection_word_chars);
  EXPECT_EQ(config->font_family, defaults->font_family);
  // keybind was both added to and cleared above, so the whole default set has to come back, not
  // just lose the added binding.
  EXPECT_TRUE(config->keybind.set().eql(defaults->keybind.set()));
  EXPECT_TRUE(config->keybind.tables().empty());
  EXPECT_EQ(config->command_palette_entry, defaults->command_palette_entry);
  EXPECT_EQ(config->env, defaults->env);
  EXPECT_EQ(config->window_padding_x, defaults->window_padding_x);
  EXPECT_EQ(config->scroll_to_bottom, defaults->scroll_to_bottom);
}

// Replacing a value must not release the text of the one before, since views of it may still be
// held.
TEST(ConfigParseField, LaterEntryWinsAndEarlierTextStaysAllocated) {
  const auto config = freshConfig();
  ASSERT_TRUE(config->parseField("title", "first").has_value());
  const std::string_view first = *config->title;
  ASSERT_TRUE(config->parseField("title", "second").has_value());
  EXPECT_EQ(config->title, "second");
  // Reads the old bytes through the view taken before the second entry.
  EXPECT_EQ(first, "first");
}

// The return value says whether the text was understood, not whether the setting is on: "false"
// returns true and leaves bold_color unset, and "maybe" returns false and also leaves it unset. No
// value at all counts as true and selects Bright.
TEST(ConfigCompat, BoldIsBright) {
  const auto config = freshConfig();
  EXPECT_TRUE(config->compatBoldIsBright("false"));
  EXPECT_FALSE(config->bold_color.has_value());
  EXPECT_FALSE(config->compatBoldIsBright("maybe"));
  EXPECT_FALSE(config->bold_color.has_value());
  EXPECT_TRUE(config->compatBoldIsBright(std::nullopt));
  ASSERT_TRUE(config->bold_color.has_value());
  EXPECT_TRUE(std::holds_alternative<BoldColor::Bright>(config->bold_color->value));
}

}  // namespace
}  // namespace nimbrel::config
