/*
 * Checks which keys count as changed between two records that both start from the defaults. One
 * test sets a single key at a time and expects that key alone to be reported, whichever record
 * comes first, until an empty value resets it; another gives each record its own entries and
 * states the expected answer for that key. Every value goes in through parseField, so the
 * comparison is made on what parsing stored, not on the text that was given.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/Config.h"
#include "support/ConfigTesting.h"

namespace nimbrel::config {
namespace {

using testing::changedKeys;

// Gives the values to one key in turn, so a list key gathers them, and an empty vector leaves the
// default in place. The return type has to stay void for ASSERT_TRUE to compile; a failure ends
// this helper only, and the calling test runs on, already marked as failed.
void apply(Config& config, std::string_view key, const std::vector<std::string_view>& values) {
  for (const std::string_view value : values) {
    ASSERT_TRUE(config.parseField(key, value).has_value()) << key << " = " << value;
  }
}

TEST(ConfigEqual, FreshRecordsAreEqualInEveryKey) {
  const auto reference = Config::makeDefault().value();
  const auto candidate = Config::makeDefault().value();
  EXPECT_EQ(changedKeys(*reference, *candidate), std::vector<std::string_view>{});
  // A record must equal itself too, which holds only while no default is not-a-number, as such a
  // number differs even from itself.
  EXPECT_EQ(changedKeys(*reference, *reference), std::vector<std::string_view>{});
}

// One value of every value form, none of them the key's default.
struct Sample {
  std::string_view key;
  // Has to parse for the key; a value equal to the default would show up as an empty list where
  // the key is expected.
  std::string_view value;
};

// A key belongs here only if an empty value is accepted for it and brings its default back,
// because the test resets every row that way.
constexpr Sample samples[] = {
    {"language", "de"},
    {"font-family", "Mono"},
    {"font-style", "Heavy"},
    {"font-synthetic-style", "no-bold"},
    {"font-size", "14"},
    {"font-variation", "wght=400"},
    {"font-codepoint-map", "U+E000-U+E0FF=Symbols"},
    {"clipboard-codepoint-map", "U+2500=U+002D"},
    {"font-thicken", "true"},
    {"font-thicken-strength", "10"},
    {"alpha-blending", "linear"},
    {"adjust-cell-width", "10%"},
    {"adjust-cell-height", "2"},
    {"theme", "light:a,dark:b"},
    {"background", "#102030"},
    {"background-image", "/tmp/a.png"},
    {"selection-foreground", "cell-foreground"},
    {"search-foreground", "cell-background"},
    {"minimum-contrast", "1.5"},
    {"palette", "5=#010203"},
    {"cursor-style-blink", "false"},
    {"background-blur", "20"},
    {"unfocused-split-fill", "#000000"},
    {"command", "direct:ls -l"},
    {"initial-command", "shell:top"},
    {"notify-on-command-finish-after", "1m"},
    {"env", "A=1"},
    {"input", "raw:abc"},
    {"scrollback-limit", "1"},
    {"image-storage-limit", "1000"},
    {"working-directory", "home"},
    {"window-decoration", "none"},
    {"window-padding-x", "4"},
    {"window-position-x", "-10"},
    {"quit-after-last-window-closed-delay", "1s"},
    {"gtk-quick-terminal-namespace", "ns"},
    {"quick-terminal-size", "50%"},
    {"command-palette-entry", "title:X,action:new_tab"},
    {"selection-word-chars", "abc"},
    {"mouse-scroll-multiplier", "2"},
    {"macos-option-as-alt", "left"},
    {"macos-icon-screen-color", "#ff0000"},
    {"linux-cgroup-memory-limit", "1000"},
    {"bold-color", "bright"},
    {"config-file", "?/tmp/other"},
    {"keybind", "ctrl+z=new_tab"},
    {"key-remap", "ctrl=super"},
    {"auto-update", "check"},
};

// The reference is shared and never written to, while each row gets a new candidate, so no sample
// can leak into the next row.
TEST(ConfigEqual, ASampleChangesExactlyItsKeyUntilReset) {
  const auto reference = Config::makeDefault().value();
  for (const auto& [key, value] : samples) {
    const auto candidate = Config::makeDefault().value();
    ASSERT_TRUE(candidate->parseField(key, value).has_value()) << key << " = " << value;
    // The whole list is compared, so a value that also altered some other key would fail here.
    EXPECT_EQ(changedKeys(*reference, *candidate), std::vector<std::string_view>{key});
    // Swapping the records must not change the answer.
    EXPECT_EQ(changedKeys(*candidate, *reference), std::vector<std::string_view>{key});
    ASSERT_TRUE(candidate->parseField(key, "").has_value()) << key;
    EXPECT_EQ(changedKeys(*reference, *candidate), std::vector<std::string_view>{}) << key;
  }
}

// Each record gets its entries of the one key, in order.
struct Case {
  std::string_view key;
  // Empty means that the record keeps its default for the key, as in the first palette row.
  std::vector<std::string_view> reference;
  std::vector<std::string_view> candidate;
  bool changed;
};

// Order is ignored for maps and counts for lists: "env" with A=1, B=2 equals B=2, A=1, but
// "font-family" with A, B differs from B, A. Numbers follow floating-point equality, so 0 equals
// -0 while nan differs from nan.
TEST(ConfigEqual, EdgeCases) {
  const std::vector<Case> cases = {
      {"env", {"A=1", "B=2"}, {"B=2", "A=1"}, false},
      {"env", {"A=1"}, {"A=2"}, true},
      {"env", {"A=1", "B=2"}, {"A=1", "C=2"}, true},
      {"font-family", {"A", "B"}, {"B", "A"}, true},
      {"font-family", {"A", "B"}, {"A"}, true},
      // Entry 16 is black by default: the same colours, another set mark.
      {"palette", {}, {"16=#000000"}, true},
      {"palette", {"16=#000000"}, {"16=#000000"}, false},
      {"font-size", {"nan"}, {"nan"}, true},
      {"background-opacity", {"nan"}, {"nan"}, true},
      {"font-variation", {"wght=nan"}, {"wght=nan"}, true},
      {"font-size", {"0"}, {"-0"}, false},
      {"selection-foreground", {"cell-foreground"}, {"cell-background"}, true},
      {"selection-foreground", {}, {"cell-background"}, true},
      {"selection-foreground", {"#010203"}, {"#010203"}, false},
      {"keybind", {"ctrl+a=new_tab", "ctrl+b=new_window"}, {"ctrl+b=new_window", "ctrl+a=new_tab"}, false},
      {"keybind", {"ctrl+a=new_tab"}, {"global:ctrl+a=new_tab"}, true},
      {"keybind", {"one/ctrl+a=new_tab", "two/ctrl+b=new_tab"}, {"two/ctrl+b=new_tab", "one/ctrl+a=new_tab"}, false},
      {"keybind", {"one/ctrl+a=new_tab"}, {"two/ctrl+a=new_tab"}, true},
      {"keybind", {"one/ctrl+a=new_tab"}, {"one/ctrl+a=new_window"}, true},
      {"keybind", {"ctrl+a=new_tab", "one/ctrl+b=new_tab"}, {"one/ctrl+b=new_tab", "ctrl+a=new_tab"}, false},
      {"theme", {}, {}, false},
      {"theme", {"light:a,dark:b"}, {"light:a,dark:c"}, true},
      {"theme", {"light:a,dark:b"}, {"dark:b,light:a"}, false},
      {"command-palette-entry",
       {"title:A,action:new_tab", "title:B,action:new_window"},
       {"title:B,action:new_window", "title:A,action:new_tab"},
       true},
      {"key-remap", {"ctrl=super", "alt=shift"}, {"alt=shift", "ctrl=super"}, false},
      {"key-remap", {"ctrl=super"}, {"ctrl=right_super"}, true},
      {"command", {"direct:ls -l"}, {"shell:ls -l"}, true},
      {"config-file", {"?/a"}, {"/a"}, true},
      {"font-style", {"Bold"}, {"bold"}, true},
  };
  for (const Case& c : cases) {
    // The loop variable must stay a reference into the vector: its address minus the start of the
    // data is the row's index, so the third row is reported as case 2.
    SCOPED_TRACE(::testing::Message() << c.key << ", case " << &c - cases.data());
    const auto reference = Config::makeDefault().value();
    const auto candidate = Config::makeDefault().value();
    apply(*reference, c.key, c.reference);
    apply(*candidate, c.key, c.candidate);
    // Every row must name an existing key, since the lookup's result is dereferenced directly.
    const Key key = *keyFromName(c.key);
    EXPECT_EQ(Config::changed(*reference, *candidate, key), c.changed);
    EXPECT_EQ(Config::changed(*candidate, *reference, key), c.changed);
  }
}

// Entries cannot be given and an empty value empties the list rather than
// restoring the built-in link, so "link" stays out of the samples.
TEST(ConfigEqual, AnEmptiedLinkListDiffersFromTheBuiltInLink) {
  const auto reference = Config::makeDefault().value();
  const auto candidate = Config::makeDefault().value();
  ASSERT_TRUE(candidate->parseField("link", "").has_value());
  EXPECT_EQ(changedKeys(*reference, *candidate), std::vector<std::string_view>{"link"});
  // Once the reference is emptied as well, both lists are empty and so equal again.
  ASSERT_TRUE(reference->parseField("link", "").has_value());
  EXPECT_EQ(changedKeys(*reference, *candidate), std::vector<std::string_view>{});
}

}  // namespace
}  // namespace nimbrel::config
