/*
 * Turns the core's key lookups into Config's typed getters. A getter hands config_ and a key to
 * the read helpers in the unnamed namespace, and what they ask of the core goes through readValue,
 * which converts nothing; the helpers above it add text, enumeration, colour and duration
 * handling. Nothing is cached, so a getter asks the core again on each call, on the main thread.
 * Two defaults have to be kept apart: one for a null handle and one for a handle whose core gives
 * no value. They are often equal, but not for several durations and flags.
 */
#include "bridge/Config.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/MainThread.h"
#include "base/UserFolders.h"
#include "bridge/DividerColor.h"
#include "bridge/WindowBackgroundColor.h"

namespace vorlix {

namespace {

// The key's value as the core writes it; none when it gives none or there
// is no handle.
template <class T>
std::optional<T> readValue(nimbrel_config_t config, std::string_view key) {
  // Stands before the null test, so a direct call without a handle is checked too. readKey returns
  // earlier for a null handle and does not get here.
  assertMainThread("Config");
  T value{};
  // The core writes through the pointer with no knowledge of T, so T must have exactly the type
  // the core keeps for this key; the compiler cannot notice a mismatch. The key goes with its
  // length and needs no terminator.
  if (config == nullptr || !nimbrel_config_get(config, &value, key.data(), key.size())) return std::nullopt;
  return value;
}

// The undo timeout shows the difference: a null handle gives 5000, while a handle without a value
// for the key gives 0.
template <class T>
T readKey(nimbrel_config_t config, std::string_view key, T fallback, T without_handle) {
  if (config == nullptr) return without_handle;
  return readValue<T>(config, key).value_or(fallback);
}

// T is deduced from the fallback when it is not named. That suits the bool getters, but an integer
// getter has to name T, because a literal 0 would make it int whatever width the core writes.
template <class T>
T readKey(nimbrel_config_t config, std::string_view key, T fallback) {
  return readKey(config, key, fallback, fallback);
}

// The view borrows the core's characters, so callers here compare it at once or copy it through
// readString. A null pointer counts as no value, since a string_view cannot be built from one.
std::optional<std::string_view> readText(nimbrel_config_t config, std::string_view key) {
  const char* text = readKey<const char*>(config, key, nullptr);
  if (text == nullptr) return std::nullopt;
  return std::string_view(text);
}

// Copies the text, so the result no longer depends on the core's memory. An empty text is still a
// value and stays distinct from none.
std::optional<std::string> readString(nimbrel_config_t config, std::string_view key) {
  if (const std::optional<std::string_view> text = readText(config, key)) return std::string(*text);
  return std::nullopt;
}

// A word that fromRawValue does not know gives none, just as a missing key does, so callers cannot
// tell the two apart.
template <class Enumeration>
std::optional<Enumeration> readEnumeration(nimbrel_config_t config, std::string_view key) {
  if (const std::optional<std::string_view> text = readText(config, key)) return fromRawValue<Enumeration>(*text);
  return std::nullopt;
}

// A null handle, a missing key and an unknown word all end in the same fallback.
template <class Enumeration>
Enumeration readEnumeration(nimbrel_config_t config, std::string_view key, Enumeration fallback) {
  return readEnumeration<Enumeration>(config, key).value_or(fallback);
}

// Maps 0 to 255 onto 0 to 1, so 0x33, which is 51, becomes 0.2. Dividing by 255.0 keeps the
// fraction that integer division would drop, and alpha is fixed at opaque.
Rgba colorOf(const nimbrel_config_color_s& bytes) { return {bytes.r / 255.0, bytes.g / 255.0, bytes.b / 255.0, 1}; }

// Leaves a missing colour as none, because the getters each put a different colour in its place.
std::optional<Rgba> readColor(nimbrel_config_t config, std::string_view key) {
  if (const std::optional<nimbrel_config_color_s> bytes = readValue<nimbrel_config_color_s>(config, key)) {
    return colorOf(*bytes);
  }
  return std::nullopt;
}

// For keys the core keeps as a 64-bit count of milliseconds. A key of another width must not be
// read through here.
std::chrono::milliseconds readDuration(nimbrel_config_t config, std::string_view key, std::uint64_t fallback,
                                       std::uint64_t without_handle) {
  return std::chrono::milliseconds(readKey<std::uint64_t>(config, key, fallback, without_handle));
}

// Replaces a leading "~" only when it stands alone or before a slash, so "~other/x" comes back
// unchanged. Cutting one character keeps the slash: "~/a" with home "/home/me" becomes
// "/home/me/a". When no home folder is found the path keeps its tilde.
std::string withHomeExpanded(std::string path, const Environment& environment) {
  if (path != "~" && !path.starts_with("~/")) return path;
  const std::optional<std::filesystem::path> home = homeFolder(environment);
  if (!home) return path;
  return home->string() + path.substr(1);
}

}  // namespace

std::optional<std::string> Config::title() const { return readString(config_, "title"); }

// Empty stands for both a missing value and an empty one.
std::string Config::windowSaveState() const { return readString(config_, "window-save-state").value_or(""); }

// None is kept apart from 0, because 0 and negative positions such as -20 are real values.
std::optional<std::int16_t> Config::windowPositionX() const {
  return readValue<std::int16_t>(config_, "window-position-x");
}

std::optional<std::int16_t> Config::windowPositionY() const {
  return readValue<std::int16_t>(config_, "window-position-y");
}

std::string Config::windowNewTabPosition() const {
  return readString(config_, "window-new-tab-position").value_or("");
}

// An empty optional compares unequal to "none", so a missing key or handle gives true, as does any
// other word.
bool Config::windowDecorations() const { return readText(config_, "window-decoration") != "none"; }

std::optional<FullscreenMode> Config::windowFullscreen() const {
  struct Word {
    std::string_view text;
    FullscreenMode mode;
  };
  static constexpr std::array<Word, 4> words{{
      {"true", FullscreenMode::native},
      {"non-native", FullscreenMode::nonNative},
      {"non-native-visible-menu", FullscreenMode::nonNativeVisibleMenu},
      {"non-native-padded-notch", FullscreenMode::nonNativePaddedNotch},
  }};
  const std::optional<std::string_view> text = readText(config_, "fullscreen");
  // Compares each entry with the optional itself. When there is no text, no entry is equal and the
  // search runs to the end, as it does for "false" or an unknown word.
  const auto* found = std::ranges::find(words, text, &Word::text);
  if (found == words.end()) return std::nullopt;
  return found->mode;
}

std::optional<std::string> Config::windowTitleFontFamily() const {
  return readString(config_, "window-title-font-family");
}

MacOSWindowButtons Config::macosWindowButtons() const {
  return readEnumeration(config_, "macos-window-buttons", MacOSWindowButtons::visible);
}

Config::MacOSTitlebarStyle Config::macosTitlebarStyle() const {
  return readEnumeration(config_, "macos-titlebar-style", MacOSTitlebarStyle::transparent);
}

MacOSTitlebarProxyIcon Config::macosTitlebarProxyIcon() const {
  return readEnumeration(config_, "macos-titlebar-proxy-icon", MacOSTitlebarProxyIcon::visible);
}

Config::MacDockDropBehavior Config::macosDockDropBehavior() const {
  return readEnumeration(config_, "macos-dock-drop-behavior", MacDockDropBehavior::newTab);
}

Config::MacHidden Config::macosHidden() const {
  return readEnumeration(config_, "macos-hidden", MacHidden::never);
}

Config::MacShortcuts Config::macosShortcuts() const {
  return readEnumeration(config_, "macos-shortcuts", MacShortcuts::ask);
}

// Without a configured colour this is the platform's window background. The split fill and the
// divider build on this result, so a change here reaches both.
Rgba Config::backgroundColor() const {
  return readColor(config_, "background").value_or(platformWindowBackgroundColor());
}

Config::BackgroundBlur Config::backgroundBlur() const {
  // -1 and -2 name glass materials this platform does not have.
  const std::int16_t blur = readKey<std::int16_t>(config_, "background-blur", 0);
  // The value is read as signed because the negative codes are not radii. They join 0 as disabled,
  // while 20 becomes Radius{20}.
  if (blur == 0 || blur == -1 || blur == -2) return {BackgroundBlur::Disabled{}};
  return {BackgroundBlur::Radius{blur}};
}

Rgba Config::unfocusedSplitFill() const {
  // Must come first: without this test a null handle would fall through to backgroundColor() and
  // give the platform's colour instead of white.
  if (config_ == nullptr) return {1, 1, 1, 1};
  if (const std::optional<Rgba> fill = readColor(config_, "unfocused-split-fill")) return *fill;
  return backgroundColor();
}

Rgba Config::splitDividerColor() const {
  // The argument of value_or is evaluated even when the key is set, so the background is read and
  // a divider colour derived on every call. The configured colour still wins.
  return readColor(config_, "split-divider-color").value_or(derivedDividerColor(backgroundColor()));
}

Config::Scrollbar Config::scrollbar() const { return readEnumeration(config_, "scrollbar", Scrollbar::system); }

std::optional<Config::Path> Config::bellAudioPath() const {
  const nimbrel_config_path_s path = readKey<nimbrel_config_path_s>(config_, "bell-audio-path", {});
  // The zeroed fallback has a null path, so a missing key ends here as well. The null test has to
  // precede the look at the first character.
  if (path.path == nullptr || *path.path == '\0') return std::nullopt;
  return Path{path.path, path.optional};
}

Config::NotifyOnCommandFinish Config::notifyOnCommandFinish() const {
  return readEnumeration(config_, "notify-on-command-finish", NotifyOnCommandFinish::never);
}

Config::NotifyOnCommandFinishAction Config::notifyOnCommandFinishAction() const {
  // The bits pass through as the core gives them, including any that have no name in
  // NotifyOnCommandFinishAction. The bell alone is the fallback.
  return {readKey<std::uint32_t>(config_, "notify-on-command-finish-action", NotifyOnCommandFinishAction::bell)};
}

std::chrono::milliseconds Config::notifyOnCommandFinishAfter() const {
  // Waits 5 seconds without a handle, but 0 when a handle gives no value.
  return readDuration(config_, "notify-on-command-finish-after", 0, 5000);
}

std::chrono::milliseconds Config::abnormalCommandExitRuntime() const {
  // This key is read at 32 bits, so it cannot share readDuration, which reads 64.
  return std::chrono::milliseconds(readKey<std::uint32_t>(config_, "abnormal-command-exit-runtime", 250));
}

std::chrono::milliseconds Config::undoTimeout() const { return readDuration(config_, "undo-timeout", 0, 5000); }

std::optional<UserOverrides::AutoUpdateMode> Config::autoUpdate() const {
  // No fallback here, so the caller can see that no known mode was configured.
  return readEnumeration<UserOverrides::AutoUpdateMode>(config_, "auto-update");
}

Config::AutoUpdateChannel Config::autoUpdateChannel() const {
  return readEnumeration(config_, "auto-update-channel", AutoUpdateChannel::stable);
}

std::vector<Command> Config::commandPaletteEntries() const {
  // The zeroed fallback has length 0, so without a value the loop never touches the null array.
  const nimbrel_config_command_list_s list = readKey<nimbrel_config_command_list_s>(config_, "command-palette-entry", {});
  // Building a std::string from a null pointer is undefined, so a null field becomes an empty
  // text.
  const auto text = [](const char* field) { return std::string(field != nullptr ? field : ""); };
  std::vector<Command> commands;
  commands.reserve(list.len);
  for (std::size_t i = 0; i < list.len; ++i) {
    const nimbrel_command_s& entry = list.commands[i];
    // Fills Command by position, so this order must follow the order of its members.
    commands.push_back({text(entry.title), text(entry.description), text(entry.action), text(entry.action_key)});
  }
  return commands;
}

std::string Config::macosCustomIcon(const Environment& environment) const {
  // The default path carries a tilde as well, so it takes the same expansion as a configured one.
  return withHomeExpanded(readString(config_, "macos-custom-icon").value_or("~/.config/nimbrel/Nimbrel.icns"),
                          environment);
}

MacOSIconFrame Config::macosIconFrame() const {
  return readEnumeration(config_, "macos-icon-frame", MacOSIconFrame::aluminum);
}

std::optional<Rgba> Config::macosIconNimboColor() const { return readColor(config_, "macos-icon-nimbo-color"); }

std::optional<std::vector<Rgba>> Config::macosIconScreenColor() const {
  const nimbrel_config_color_list_s list = readKey<nimbrel_config_color_list_s>(config_, "macos-icon-screen-color", {});
  // An empty list counts as no value, so a returned vector holds at least one colour.
  if (list.len == 0) return std::nullopt;
  std::vector<Rgba> colors;
  colors.reserve(list.len);
  for (std::size_t i = 0; i < list.len; ++i) colors.push_back(colorOf(list.colors[i]));
  return colors;
}

QuickTerminalPosition Config::quickTerminalPosition() const {
  return readEnumeration(config_, "quick-terminal-position", QuickTerminalPosition::top);
}

QuickTerminalScreen Config::quickTerminalScreen() const {
  return readEnumeration(config_, "quick-terminal-screen", QuickTerminalScreen::main);
}

QuickTerminalSpaceBehavior Config::quickTerminalSpaceBehavior() const {
  return readEnumeration(config_, "quick-terminal-space-behavior", QuickTerminalSpaceBehavior::move);
}

QuickTerminalSize Config::quickTerminalSize() const {
  // A missing value goes through the same conversion as a real one, as a zeroed struct.
  return QuickTerminalSize::fromConfig(
      readKey<nimbrel_config_quick_terminal_size_s>(config_, "quick-terminal-size", {}));
}

Config::ResizeOverlay Config::resizeOverlay() const {
  return readEnumeration(config_, "resize-overlay", ResizeOverlay::after_first);
}

Config::ResizeOverlayPosition Config::resizeOverlayPosition() const {
  return readEnumeration(config_, "resize-overlay-position", ResizeOverlayPosition::center);
}

std::uint32_t Config::bellFeatures() const { return readKey<std::uint32_t>(config_, "bell-features", 0); }

double Config::bellAudioVolume() const { return readKey<double>(config_, "bell-audio-volume", 0.5); }

bool Config::initialWindow() const { return readKey(config_, "initial-window", true); }

bool Config::shouldQuitAfterLastWindowClosed() const {
  // True without a handle, but false when a handle gives no value.
  return readKey(config_, "quit-after-last-window-closed", false, true);
}

bool Config::macosAppleScript() const { return readKey(config_, "macos-applescript", false, true); }

std::optional<MacOSIcon> Config::macosIcon() const { return readEnumeration<MacOSIcon>(config_, "macos-icon"); }

std::chrono::duration<double> Config::quickTerminalAnimationDuration() const {
  // The number is in seconds, so the default of 0.2 is 200 milliseconds.
  return std::chrono::duration<double>(readKey<double>(config_, "quick-terminal-animation-duration", 0.2));
}

bool Config::quickTerminalAutoHide() const { return readKey(config_, "quick-terminal-autohide", true); }

double Config::backgroundOpacity() const { return readKey<double>(config_, "background-opacity", 1.0); }

bool Config::windowStepResize() const { return readKey(config_, "window-step-resize", false); }

bool Config::focusFollowsMouse() const { return readKey(config_, "focus-follows-mouse", false); }

Config::SplitPreserveZoom Config::splitPreserveZoom() const {
  return {readKey<std::uint32_t>(config_, "split-preserve-zoom", 0)};
}

bool Config::maximize() const { return readKey(config_, "maximize", false); }

bool Config::macosWindowShadow() const { return readKey(config_, "macos-window-shadow", false); }

bool Config::macosSecureInputIndication() const {
  return readKey(config_, "macos-secure-input-indication", false, true);
}

double Config::unfocusedSplitOpacity() const { return readKey<double>(config_, "unfocused-split-opacity", 0.85); }

std::chrono::milliseconds Config::resizeOverlayDuration() const {
  // One second without a handle, 0 when a handle gives no value.
  return readDuration(config_, "resize-overlay-duration", 0, 1000);
}

bool Config::progressStyle() const { return readKey(config_, "progress-style", true); }

bool Config::macosAutoSecureInput() const { return readKey(config_, "macos-auto-secure-input", false); }

}  // namespace vorlix
