/*
 * Checks getConfigValue down to the bytes it writes. Storage starts out full of a marker byte, so
 * a test can read a C value back from the front and then see whether anything behind it was
 * touched. The table tests build a configuration from command-line arguments, read one key and
 * compare the result. The last test walks the whole C-form table over a default configuration and
 * holds each key to the size of its form and to its unset rule.
 */
#include "embed/ConfigGet.h"

#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "config/Config.h"
#include "config/KeyCForms.h"
#include "support/ConfigTesting.h"

namespace nimbrel::embed {
namespace {

using testing::configFromArgs;

// Room for the largest form (the palette), filled with a marker byte.
struct Storage {
  // Not zero, so that stray zero bytes count as a write too.
  static constexpr unsigned char marker = 0xA5;
  // The palette, with entries up to index 255 of three bytes each, takes 768 of these. A byte
  // array carries no alignment for the types written into it, which is the situation store in
  // ConfigGet.cpp allows for.
  std::array<unsigned char, 1024> bytes;
  Storage() { bytes.fill(marker); }

  // Copies the bytes out, as casting the buffer's address would assume alignment. T has to be
  // trivially copyable, and no larger than the buffer.
  template <class T>
  T as() const {
    T value;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
  }
  // The offset is the size of the value that was written; 0 demands that the whole buffer still
  // holds the marker.
  bool untouchedFrom(std::size_t offset) const {
    for (std::size_t i = offset; i < bytes.size(); ++i) {
      if (bytes[i] != marker) return false;
    }
    return true;
  }
};

// The callee is not told the buffer's size; it writes as much as the key's form takes.
bool get(const config::Config& config, std::string_view key, Storage& out) {
  return getConfigValue(config, key, out.bytes.data());
}

// One row: args build the configuration, key is read from it, and found and expected are the
// result and the leading bytes. The reason is printed when the row fails.
struct Case {
  const char* reason;
  std::vector<std::string_view> args;
  std::string_view key;
  bool found;
  // What the storage's first bytes must hold; nothing for a false result.
  std::vector<unsigned char> expected;
};

// The bytes are in the machine's own order, so the expectations hold on any byte order. Rows name
// the type because it sets the length: bytesOf(20) would deduce int and expect four bytes where an
// int16 form writes two.
template <class T>
std::vector<unsigned char> bytesOf(T value) {
  std::vector<unsigned char> bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

TEST(ConfigGet, EachFormWritesTheValueItsKeyHolds) {
  // Some rows worked out: 1ms 999us is 1'999'000 ns and divides to 1 ms. 100000d is 8.64e12 ms,
  // far above the cap. With no-keystroke bit 0 is off and output sets bit 1, hence 2. The name cut
  // to 8 characters is "font-siz", which shows that the length counts and not the terminator
  // behind it.
  const Case cases[] = {
      {"blur true is the default radius", {"--background-blur=true"}, "background-blur", true, bytesOf<std::int16_t>(20)},
      {"the clear glass", {"--background-blur=macos-glass-clear"}, "background-blur", true, bytesOf<std::int16_t>(-2)},
      {"the regular glass", {"--background-blur=macos-glass-regular"}, "background-blur", true, bytesOf<std::int16_t>(-1)},
      {"a radius", {"--background-blur=35"}, "background-blur", true, bytesOf<std::int16_t>(35)},
      {"no blur", {"--background-blur=false"}, "background-blur", true, bytesOf<std::int16_t>(0)},
      {"seconds in milliseconds", {"--undo-timeout=5s"}, "undo-timeout", true, bytesOf<std::uint64_t>(5000)},
      {"part of a millisecond is dropped", {"--undo-timeout=1ms 999us"}, "undo-timeout", true, bytesOf<std::uint64_t>(1)},
      {"just below 2^32 ms", {"--undo-timeout=4294967295ms"}, "undo-timeout", true, bytesOf<std::uint64_t>(4294967295)},
      {"2^32 ms saturates", {"--undo-timeout=4294967296ms"}, "undo-timeout", true, bytesOf<std::uint64_t>(4294967295)},
      {"far more saturates", {"--undo-timeout=100000d"}, "undo-timeout", true, bytesOf<std::uint64_t>(4294967295)},
      {"a negative position", {"--window-position-x=-20"}, "window-position-x", true, bytesOf<std::int16_t>(-20)},
      {"an unset position", {}, "window-position-x", false, {}},
      {"a float", {"--font-size=14.5"}, "font-size", true, bytesOf<float>(14.5f)},
      {"a capital letter is another name", {"--font-size=14.5"}, "Font-size", false, {}},
      {"a short length is another name", {"--font-size=14.5"}, std::string_view("font-size", 8), false, {}},
      {"no such key", {}, "font-sizes", false, {}},
      {"a double", {"--background-opacity=0.25"}, "background-opacity", true, bytesOf<double>(0.25)},
      {"a bool", {"--maximize=true"}, "maximize", true, bytesOf<bool>(true)},
      {"an unset optional bool", {}, "cursor-style-blink", false, {}},
      {"a set optional bool", {"--cursor-style-blink=false"}, "cursor-style-blink", true, bytesOf<bool>(false)},
      {"a byte widened", {"--font-thicken-strength=7"}, "font-thicken-strength", true, bytesOf<std::uint32_t>(7)},
      {"flags from bit 0", {"--scroll-to-bottom=no-keystroke,output"}, "scroll-to-bottom", true, bytesOf<std::uint32_t>(2)},
      {"a colour", {"--background=#102030"}, "background", true, {0x10, 0x20, 0x30}},
      {"an unset optional colour", {}, "split-divider-color", false, {}},
      {"a set optional colour", {"--split-divider-color=#ffffff"}, "split-divider-color", true, {0xff, 0xff, 0xff}},
      {"a key that cannot be read", {"--font-family=Mono"}, "font-family", false, {}},
      {"a text key that cannot be read", {"--term=xterm"}, "term", false, {}},
      {"a quick terminal size", {"--quick-terminal-size=50%,400px"}, "quick-terminal-size", true,
       bytesOf(nimbrel_config_quick_terminal_size_s{{NIMBREL_QUICK_TERMINAL_SIZE_PERCENTAGE, {.percentage = 50}},
                                                    {NIMBREL_QUICK_TERMINAL_SIZE_PIXELS, {.pixels = 400}}})},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<config::Config> config = configFromArgs(c.args);
    // Stops here on a failed build of the configuration, since it is dereferenced next.
    ASSERT_TRUE(config) << c.reason;
    Storage out;
    EXPECT_EQ(get(*config, c.key, out), c.found) << c.reason;
    // For a false row expected is empty, so this compares nothing with nothing; the marker check
    // below then covers the whole buffer.
    const std::vector<unsigned char> written(out.bytes.begin(), out.bytes.begin() + c.expected.size());
    EXPECT_EQ(written, c.expected) << c.reason;
    EXPECT_TRUE(out.untouchedFrom(c.expected.size())) << c.reason;
  }
}

std::string textAt(const Storage& out) {
  const char* text = out.as<const char*>();
  return text == nullptr ? "<null>" : text;
}

// Each key here answers true, the x11-instance-name row included: its argument leaves the key
// unset, and that reads as a null pointer. The other rows compare up to the terminator, so a name
// without one would not match.
TEST(ConfigGet, NamesAndTextsAreZeroTerminated) {
  const struct {
    std::string_view arg;
    std::string_view key;
    std::string expected;
  } cases[] = {
      {"--cursor-style=bar", "cursor-style", "bar"},
      {"--resize-overlay=after-first", "resize-overlay", "after-first"},
      // Names of C++ keywords end in "_" inside the core.
      {"--window-decoration=auto", "window-decoration", "auto"},
      {"--window-decoration=none", "window-decoration", "none"},
      {"--title=a title", "title", "a title"},
      {"--x11-instance-name=", "x11-instance-name", "<null>"},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<config::Config> config = configFromArgs({c.arg});
    Storage out;
    ASSERT_TRUE(get(*config, c.key, out)) << c.arg;
    EXPECT_EQ(textAt(out), c.expected) << c.arg;
  }
}

TEST(ConfigGet, ThePaletteIsEveryEntryInIndexOrder) {
  // 255 is the last index, so a loop that ended one short would show here.
  const std::unique_ptr<config::Config> config = configFromArgs({"--palette=5=#ff0001", "--palette=255=#010203"});
  Storage out;
  ASSERT_TRUE(get(*config, "palette", out));
  const auto palette = out.as<nimbrel_config_palette_s>();
  EXPECT_EQ(palette.colors[5].r, 0xff);
  EXPECT_EQ(palette.colors[5].b, 0x01);
  EXPECT_EQ(palette.colors[255].g, 0x02);
  // Entry 1 keeps the built-in palette's red.
  EXPECT_EQ(palette.colors[1].r, config->palette.colors[1].r);
  // The palette is the largest form; what lies behind it has to stay as it was.
  EXPECT_TRUE(out.untouchedFrom(sizeof palette));
}

// The pointers read here belong to config, which stays alive to the end of the test.
TEST(ConfigGet, PathsListsAndCommandsPointIntoTheRecord) {
  const std::unique_ptr<config::Config> config =
      configFromArgs({"--background-image=?/tmp/sky.png", "--macos-icon-screen-color=#010203,#040506"});
  // One buffer serves all three reads. Leftovers of the earlier ones stay in it, so the marker
  // check has no place in this test.
  Storage out;
  ASSERT_TRUE(get(*config, "background-image", out));
  const auto path = out.as<nimbrel_config_path_s>();
  EXPECT_STREQ(path.path, "/tmp/sky.png");
  EXPECT_TRUE(path.optional);

  ASSERT_TRUE(get(*config, "macos-icon-screen-color", out));
  const auto colors = out.as<nimbrel_config_color_list_s>();
  ASSERT_EQ(colors.len, 2u);
  // The second colour is #040506, so red is 4 and blue 6. Reading the second element also shows
  // that the C struct's stride matches the stored one.
  EXPECT_EQ(colors.colors[1].r, 4);
  EXPECT_EQ(colors.colors[1].b, 6);

  // No argument sets this key, so the entries come from the default configuration.
  ASSERT_TRUE(get(*config, "command-palette-entry", out));
  const auto commands = out.as<nimbrel_config_command_list_s>();
  ASSERT_GT(commands.len, 0u);
  EXPECT_EQ(std::string_view(commands.commands[0].action), config->command_palette_entry.embedded()[0].action);
  // The last entry is reached through both length and stride; an error in either would likely land
  // elsewhere.
  EXPECT_NE(commands.commands[commands.len - 1].title, nullptr);
}

// The bytes each form takes, from the header's own types.
std::size_t cSize(config::CForm form) {
  using F = config::CForm;
  // Written out apart from the production code, so that a form stored with the wrong type shows up
  // as a difference in size.
  switch (form) {
    case F::none:
      return 0;
    case F::boolean:
      return sizeof(bool);
    case F::uint32:
    case F::flags:
      return sizeof(std::uint32_t);
    case F::float32:
      return sizeof(float);
    case F::float64:
      return sizeof(double);
    case F::name:
    case F::text:
      return sizeof(const char*);
    case F::color:
      return sizeof(nimbrel_config_color_s);
    case F::palette:
      return sizeof(nimbrel_config_palette_s);
    case F::milliseconds:
      return sizeof(std::uint64_t);
    case F::path:
      return sizeof(nimbrel_config_path_s);
    case F::blur:
    case F::int16:
      return sizeof(std::int16_t);
    case F::quick_terminal_size:
      return sizeof(nimbrel_config_quick_terminal_size_s);
    case F::command_list:
      return sizeof(nimbrel_config_command_list_s);
    case F::color_list:
      return sizeof(nimbrel_config_color_list_s);
  }
  // A form without a case counts as zero bytes, so a key that uses it fails the marker check as
  // soon as it writes.
  return 0;
}

// Names and default values play no part here, just the result and the extent of the write, which
// lets new keys be covered without a row of their own.
TEST(ConfigGet, NoKeyWritesMoreThanItsFormOrAnswersAgainstItsUnsetRule) {
  struct Form {
    config::CForm form;
    config::WhenUnset when_unset;
  };
// Drops the identifier, so a row's position is its one link to the key name.
#define NIMBREL_FORM_OF(identifier, form, when_unset) Form{config::CForm::form, config::WhenUnset::when_unset},
  constexpr std::array forms = {NIMBREL_CONFIG_C_FORMS(NIMBREL_FORM_OF)};
#undef NIMBREL_FORM_OF
  const std::unique_ptr<config::Config> config = configFromArgs({});
  // Checked before the loop, which uses one index for both arrays.
  ASSERT_EQ(forms.size(), config::key_names.size());
  for (std::size_t i = 0; i < forms.size(); ++i) {
    Storage out;
    const bool found = get(*config, config::key_names[i], out);
    // A default record leaves every optional value unset.
    const bool readable = forms[i].form != config::CForm::none && forms[i].when_unset != config::WhenUnset::false_;
    // A key under the null rule counts as readable: it answers true with a null pointer. False is
    // left for form none and for the false rule.
    EXPECT_EQ(found, readable) << config::key_names[i];
    // After a false result the whole buffer must be untouched; after a boolean the check starts at
    // byte 1.
    EXPECT_TRUE(out.untouchedFrom(found ? cSize(forms[i].form) : 0)) << config::key_names[i];
  }
}

}  // namespace
}  // namespace nimbrel::embed
