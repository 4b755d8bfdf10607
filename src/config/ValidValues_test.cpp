/*
 * Checks the hints that end a diagnostic about an enumeration key. A hint can be asked for by the
 * enumeration's type or by the key's name, and the tests require both ways to give the same text.
 * Other tests cover keys that must get no hint, the mapping between names and values, and a writer
 * that runs out of room.
 */
#include "config/ValidValues.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/TestWriters.h"
#include "config/Config.h"
#include "config/Enumerations.h"

namespace nimbrel::config {
namespace {

// A failed write gives a text that no expected hint equals, so it shows up as a mismatch in the
// row that caused it.
template <input::NamedEnum E>
std::string hint() {
  input::testing::StringWriter out;
  if (!writeValidValues<E>(out)) return "<write failed>";
  return out.text;
}

// Every enumeration key that lists its names, in key order, with its names
// ("window-decoration" has a type of its own).
TEST(ValidValues, ListsEveryKeysNamesInOrder) {
  // Each row ties a key to its enumeration type and spells the names out by hand. Adding, renaming
  // or reordering an enumerator therefore fails here until the row is changed as well.
  const struct {
    std::string_view key;
    std::string hint;
    std::string_view names;
  } keys[] = {
      {"alpha-blending", hint<AlphaBlending>(), "native, linear, linear-corrected"},
      {"grapheme-width-method", hint<GraphemeWidthMethod>(), "legacy, unicode"},
      {"background-image-position", hint<BackgroundImagePosition>(),
       "top-left, top-center, top-right, center-left, center-center, center-right, bottom-left, bottom-center, "
       "bottom-right, center"},
      {"background-image-fit", hint<BackgroundImageFit>(), "contain, cover, stretch, none"},
      {"cursor-style", hint<CursorStyle>(), "bar, block, underline, block_hollow"},
      {"mouse-shift-capture", hint<MouseShiftCapture>(), "false, true, always, never"},
      {"notify-on-command-finish", hint<NotifyOnCommandFinish>(), "never, unfocused, always"},
      {"scrollbar", hint<Scrollbar>(), "system, never"},
      {"link-previews", hint<LinkPreviews>(), "false, true, osc8"},
      {"fullscreen", hint<Fullscreen>(), "false, true, non-native, non-native-visible-menu, non-native-padded-notch"},
      {"window-padding-balance", hint<WindowPaddingBalance>(), "false, true, equal"},
      {"window-padding-color", hint<WindowPaddingColor>(), "background, extend, extend-always"},
      {"window-subtitle", hint<WindowSubtitle>(), "false, working-directory"},
      {"window-theme", hint<WindowTheme>(), "auto, system, light, dark, nimbrel"},
      {"window-colorspace", hint<WindowColorspace>(), "srgb, display-p3"},
      {"window-save-state", hint<WindowSaveState>(), "default, never, always"},
      {"window-new-tab-position", hint<WindowNewTabPosition>(), "current, end"},
      {"window-show-tab-bar", hint<WindowShowTabBar>(), "always, auto, never"},
      {"resize-overlay", hint<ResizeOverlay>(), "always, never, after-first"},
      {"resize-overlay-position", hint<ResizeOverlayPosition>(),
       "center, top-left, top-center, top-right, bottom-left, bottom-center, bottom-right"},
      {"clipboard-read", hint<ClipboardRead>(), "allow, deny, ask"},
      {"clipboard-write", hint<ClipboardWrite>(), "allow, deny, ask"},
      {"copy-on-select", hint<CopyOnSelect>(), "false, true, clipboard"},
      {"right-click-action", hint<RightClickAction>(), "ignore, paste, copy, copy-or-paste, context-menu"},
      {"middle-click-action", hint<MiddleClickAction>(), "primary-paste, ignore"},
      {"confirm-close-surface", hint<ConfirmCloseSurface>(), "false, true, always"},
      {"quick-terminal-position", hint<QuickTerminalPosition>(), "top, bottom, left, right, center"},
      {"gtk-quick-terminal-layer", hint<GtkQuickTerminalLayer>(), "overlay, top, bottom, background"},
      {"quick-terminal-screen", hint<QuickTerminalScreen>(), "main, mouse, macos-menu-bar"},
      {"quick-terminal-space-behavior", hint<QuickTerminalSpaceBehavior>(), "remain, move"},
      {"quick-terminal-keyboard-interactivity", hint<QuickTerminalKeyboardInteractivity>(),
       "none, on-demand, exclusive"},
      {"shell-integration", hint<ShellIntegration>(), "none, detect, bash, elvish, fish, nushell, zsh"},
      {"osc-color-report-format", hint<OscColorReportFormat>(), "none, 8-bit, 16-bit"},
      {"custom-shader-animation", hint<CustomShaderAnimation>(), "false, true, always"},
      {"macos-non-native-fullscreen", hint<MacosNonNativeFullscreen>(), "false, true, visible-menu, padded-notch"},
      {"macos-window-buttons", hint<MacosWindowButtons>(), "visible, hidden"},
      {"macos-titlebar-style", hint<MacosTitlebarStyle>(), "native, transparent, tabs, hidden"},
      {"macos-titlebar-proxy-icon", hint<MacosTitlebarProxyIcon>(), "visible, hidden"},
      {"macos-dock-drop-behavior", hint<MacosDockDropBehavior>(), "new-tab, new-window"},
      {"macos-hidden", hint<MacosHidden>(), "never, always"},
      {"macos-icon", hint<MacosIcon>(),
       "official, blueprint, chalkboard, microchip, glass, holographic, paper, retro, xray, custom, custom-style"},
      {"macos-icon-frame", hint<MacosIconFrame>(), "aluminum, beige, plastic, chrome"},
      {"macos-shortcuts", hint<MacosShortcuts>(), "allow, deny, ask"},
      {"linux-cgroup", hint<LinuxCgroup>(), "never, always, single-instance"},
      {"gtk-single-instance", hint<GtkSingleInstance>(), "false, true, detect"},
      {"gtk-tabs-location", hint<GtkTabsLocation>(), "top, bottom"},
      {"gtk-toolbar-style", hint<GtkToolbarStyle>(), "flat, raised, raised-border"},
      {"gtk-titlebar-style", hint<GtkTitlebarStyle>(), "native, tabs"},
      {"async-backend", hint<AsyncBackend>(), "auto, epoll, io_uring"},
  };
  // Guards the table's size, so a row lost in an edit does not silently drop its key from the
  // test.
  EXPECT_EQ(std::size(keys), 49u);
  for (const auto& key : keys) {
    // The first check compares the hint made from the type with the names written by hand; the
    // lookup by key below must then give the same text. A key tied to the wrong enumeration is
    // caught that way, unless both have the same names, as "clipboard-read" and "clipboard-write"
    // do.
    EXPECT_EQ(key.hint, ", valid values are: " + std::string(key.names)) << key.key;
    input::testing::StringWriter by_name;
    ASSERT_TRUE(writeValidValues(key.key, by_name).has_value());
    EXPECT_EQ(by_name.text, key.hint) << key.key;
  }
}

// These enumerations have names like the others, though "macos-option-as-alt" and "auto-update"
// are checked below to write no hint. Comparing whole arrays fixes the number of names and their
// order.
TEST(ValidValues, KeysWithoutAHintStillNameTheirValues) {
  EXPECT_EQ(input::enum_names<MacosOptionAsAlt>, (std::array<std::string_view, 4>{"false", "true", "left", "right"}));
  EXPECT_EQ(input::enum_names<AutoUpdate>, (std::array<std::string_view, 3>{"off", "check", "download"}));
  EXPECT_EQ(input::enum_names<AutoUpdateChannel>, (std::array<std::string_view, 2>{"tip", "stable"}));
}

// A key without a hint is not an error: the write succeeds and leaves the text empty, which is how
// the loop tells the two kinds apart.
TEST(ValidValues, OnlyTheHintedKeysWriteAHint) {
  std::size_t hinted = 0;
  for (const std::string_view name : key_names) {
    input::testing::StringWriter out;
    ASSERT_TRUE(writeValidValues(name, out).has_value());
    if (!out.text.empty()) ++hinted;
  }
  // One more than the 49 rows of the table above, which leaves out "window-decoration". A key that
  // gains or loses a hint changes this count.
  EXPECT_EQ(hinted, 50u);
  // Covers enumeration keys without a hint, keys of other kinds, and near misses. "CURSOR-STYLE"
  // and "cursor-style " with its trailing space show that a key must match exactly.
  for (const std::string_view name :
       {"macos-option-as-alt", "auto-update", "font-size", "keybind", "CURSOR-STYLE", "cursor-style ", "nothing"}) {
    input::testing::StringWriter out;
    ASSERT_TRUE(writeValidValues(name, out).has_value());
    EXPECT_EQ(out.text, "") << name;
  }
}

TEST(ValidValues, ANameReadsBackToItsValue) {
  // "16-bit" cannot be a C++ identifier, so the enumerator is called sixteen_bit and the name is
  // mapped to it.
  EXPECT_EQ(input::enumFromName<OscColorReportFormat>("16-bit"), OscColorReportFormat::sixteen_bit);
  EXPECT_EQ(input::enumName(ConfirmCloseSurface::always), "always");
  // Names are case-sensitive: "block" is a cursor style and "Block" is not.
  EXPECT_EQ(input::enumFromName<CursorStyle>("Block"), std::nullopt);
}

TEST(ValidValues, StopsAtTheWritersError) {
  // Room for 25 characters: 20 for the introduction, 3 for "bar" and 2 for the separator. The next
  // write, "block", is the first that does not fit.
  input::testing::ShortWriter out(std::string_view(", valid values are: bar, ").size());
  EXPECT_EQ(writeValidValues<CursorStyle>(out), fail(Error::WriteFailed));
  // Nothing of "block" was taken and no later name was tried, so the text ends at the separator.
  EXPECT_EQ(out.text, ", valid values are: bar, ");
}

}  // namespace
}  // namespace nimbrel::config
