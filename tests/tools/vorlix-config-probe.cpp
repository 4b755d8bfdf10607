// vorlix-config-probe: every typed property of a configuration, as the
// application reads it, for tests and reviewers.
//
//   vorlix-config-probe [FILE] [--key=value ...]   FILE (else the default files) loaded as the
//                                                  application loads one, without its override
//                                                  file; the --key=value words are the core's
//                                                  command line
//   vorlix-config-probe --none                     the values without a configuration
//
// Prints one JSON object, the properties by name: colours as "#RRGGBB",
// durations in milliseconds, enumerations as their texts, null for none.
// When the core makes no configuration: "nimbrel_config_new failed" on
// standard error, exit 1.

#include <nimbrel/nimbrel.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/MainThread.h"
#include "base/Overloaded.h"
#include "bridge/Config.h"

namespace {

using vorlix::Config;
using Json = nlohmann::ordered_json;

// Scalars and strings rely on nlohmann's implicit conversion in `return value`, so a type without
// one fails to compile here instead of printing something odd. Classes of the application
// therefore need an overload of their own. Such an overload has to stand above the vector and
// optional templates: their inner json(value) call sees what is declared before them, and
// argument-dependent lookup searches the type's own namespaces, not this unnamed one.
template <class Value>
Json json(const Value& value) {
  // `if constexpr` drops the branch not taken, so rawValue() has to exist for enumerations only.
  if constexpr (std::is_enum_v<Value>) {
    return std::string(vorlix::rawValue(value));
  } else {
    return value;
  }
}

// A plain function is preferred to a template that matches equally well, so a colour comes here
// and not to the generic version above.
Json json(const vorlix::Rgba& color) { return color.hexString(); }

// FullscreenMode carries rawValue() as a member, so it is a class, and the generic template's
// enumeration branch would not catch it.
Json json(vorlix::FullscreenMode mode) { return std::string(mode.rawValue()); }

template <class Rep, class Period>
Json json(std::chrono::duration<Rep, Period> duration) {
  // The count keeps the source's Rep: 5 whole seconds give 5000, 1.5 seconds held as a double give
  // 1500.0. An integer duration finer than a millisecond would not compile here, so nothing is cut
  // off silently.
  return std::chrono::duration<Rep, std::milli>(duration).count();
}

Json json(const Config::BackgroundBlur& blur) {
  // The lambdas build Json explicitly because std::visit wants one return type from every
  // alternative. States without data become plain texts, a radius an object such as {"radius":20},
  // so a reader of the output has to accept both shapes.
  return std::visit(vorlix::Overloaded{
                        [](Config::BackgroundBlur::Disabled) { return Json("disabled"); },
                        [](Config::BackgroundBlur::MacosGlassRegular) { return Json("macosGlassRegular"); },
                        [](Config::BackgroundBlur::MacosGlassClear) { return Json("macosGlassClear"); },
                        [](Config::BackgroundBlur::Radius radius) { return Json{{"radius", radius.value}}; },
                    },
                    blur.value);
}

Json json(const Config::Path& path) { return {{"path", path.path}, {"optional", path.optional}}; }

Json json(const vorlix::Command& command) {
  return {{"title", command.title},
          {"description", command.description},
          {"action", command.action},
          {"actionKey", command.actionKey}};
}

Json json(const vorlix::QuickTerminalSize::Size& size) {
  // The single key names the unit: 50 percent prints as {"percentage":50}, 300 pixels as
  // {"pixels":300}. A bare number would lose that difference.
  return std::visit(vorlix::Overloaded{
                        [](vorlix::QuickTerminalSize::Percentage part) { return Json{{"percentage", part.value}}; },
                        [](vorlix::QuickTerminalSize::Pixels part) { return Json{{"pixels", part.value}}; },
                    },
                    size);
}

template <class Value>
Json json(const std::vector<Value>& values) {
  // A default-made Json is null, so without array() an empty list would print as null and look
  // like an absent value.
  Json list = Json::array();
  // Elements go back through json(), so a list of colours prints texts and a list of commands
  // prints objects. The optional overload is declared further down and is not found from here.
  for (const Value& value : values) list.push_back(json(value));
  return list;
}

template <class Value>
Json json(const std::optional<Value>& value) {
  // A present value goes through json() again and prints just as it would without the optional
  // around it; only an empty one becomes null.
  return value ? json(*value) : Json(nullptr);
}

Json json(const vorlix::QuickTerminalSize& size) {
  return {{"primary", json(size.primary)}, {"secondary", json(size.secondary)}};
}

// Nothing enumerates Config, so a new accessor shows up in the output only when it is added here
// by hand. notifyOnCommandFinishAction and splitPreserveZoom are printed through their rawValue
// field, while the other properties are passed to json() whole.
Json properties(const Config& c) {
  // nlohmann makes an object of a braced list when each entry is a pair that starts with a string.
  // ordered_json keeps the entries as listed, so this order is the printed order, and moving a
  // line changes the text a test may compare.
  return {
      {"title", json(c.title())},
      {"windowSaveState", json(c.windowSaveState())},
      {"windowPositionX", json(c.windowPositionX())},
      {"windowPositionY", json(c.windowPositionY())},
      {"windowNewTabPosition", json(c.windowNewTabPosition())},
      {"windowDecorations", json(c.windowDecorations())},
      {"windowFullscreen", json(c.windowFullscreen())},
      {"windowTitleFontFamily", json(c.windowTitleFontFamily())},
      {"macosWindowButtons", json(c.macosWindowButtons())},
      {"macosTitlebarStyle", json(c.macosTitlebarStyle())},
      {"macosTitlebarProxyIcon", json(c.macosTitlebarProxyIcon())},
      {"macosDockDropBehavior", json(c.macosDockDropBehavior())},
      {"macosHidden", json(c.macosHidden())},
      {"macosShortcuts", json(c.macosShortcuts())},
      {"backgroundColor", json(c.backgroundColor())},
      {"backgroundBlur", json(c.backgroundBlur())},
      {"unfocusedSplitFill", json(c.unfocusedSplitFill())},
      {"splitDividerColor", json(c.splitDividerColor())},
      {"scrollbar", json(c.scrollbar())},
      {"bellAudioPath", json(c.bellAudioPath())},
      {"notifyOnCommandFinish", json(c.notifyOnCommandFinish())},
      {"notifyOnCommandFinishAction", json(c.notifyOnCommandFinishAction().rawValue)},
      {"notifyOnCommandFinishAfter", json(c.notifyOnCommandFinishAfter())},
      {"abnormalCommandExitRuntime", json(c.abnormalCommandExitRuntime())},
      {"undoTimeout", json(c.undoTimeout())},
      {"autoUpdate", json(c.autoUpdate())},
      {"autoUpdateChannel", json(c.autoUpdateChannel())},
      {"commandPaletteEntries", json(c.commandPaletteEntries())},
      {"macosCustomIcon", json(c.macosCustomIcon())},
      {"macosIconFrame", json(c.macosIconFrame())},
      {"macosIconNimboColor", json(c.macosIconNimboColor())},
      {"macosIconScreenColor", json(c.macosIconScreenColor())},
      {"quickTerminalPosition", json(c.quickTerminalPosition())},
      {"quickTerminalScreen", json(c.quickTerminalScreen())},
      {"quickTerminalSpaceBehavior", json(c.quickTerminalSpaceBehavior())},
      {"quickTerminalSize", json(c.quickTerminalSize())},
      {"resizeOverlay", json(c.resizeOverlay())},
      {"resizeOverlayPosition", json(c.resizeOverlayPosition())},
      {"bellFeatures", json(c.bellFeatures())},
      {"bellAudioVolume", json(c.bellAudioVolume())},
      {"initialWindow", json(c.initialWindow())},
      {"shouldQuitAfterLastWindowClosed", json(c.shouldQuitAfterLastWindowClosed())},
      {"macosAppleScript", json(c.macosAppleScript())},
      {"macosIcon", json(c.macosIcon())},
      {"quickTerminalAnimationDuration", json(c.quickTerminalAnimationDuration())},
      {"quickTerminalAutoHide", json(c.quickTerminalAutoHide())},
      {"backgroundOpacity", json(c.backgroundOpacity())},
      {"windowStepResize", json(c.windowStepResize())},
      {"focusFollowsMouse", json(c.focusFollowsMouse())},
      {"splitPreserveZoom", json(c.splitPreserveZoom().rawValue)},
      {"maximize", json(c.maximize())},
      {"macosWindowShadow", json(c.macosWindowShadow())},
      {"macosSecureInputIndication", json(c.macosSecureInputIndication())},
      {"unfocusedSplitOpacity", json(c.unfocusedSplitOpacity())},
      {"resizeOverlayDuration", json(c.resizeOverlayDuration())},
      {"progressStyle", json(c.progressStyle())},
      {"macosAutoSecureInput", json(c.macosAutoSecureInput())},
      {"errors", json(c.errors())},
  };
}

}  // namespace

int main(int argc, char** argv) {
  vorlix::MainThread::adopt();
  // Only the first word is looked at. A later "--none" is an ordinary word for the core, and after
  // a leading one the remaining words are ignored.
  const bool none = argc > 1 && std::string_view(argv[1]) == "--none";
  // The core sees the program's name and the words after the file.
  const bool has_file = argc > 1 && !std::string_view(argv[1]).starts_with("--");
  // For "probe my.conf --a=1" the loop starts at 2 and the core gets the program's name and
  // "--a=1"; for "probe --a=1" it starts at 1 and passes the same two words. The file is left out
  // because it travels in LoadOptions instead.
  std::vector<char*> core_arguments{argv[0]};
  for (int i = has_file ? 2 : 1; i < argc && !none; ++i) core_arguments.push_back(argv[i]);
  // The array belongs to a local of main, so it stays alive through the later calls into the core.
  if (nimbrel_init(core_arguments.size(), core_arguments.data()) != 0) {
    std::fputs("nimbrel_init failed\n", stderr);
    return 1;
  }
  if (none) {
    std::puts(properties(Config()).dump(2).c_str());
    return 0;
  }

  Config::LoadOptions options;
  // Without a file the path keeps the default LoadOptions gives it.
  if (has_file) options.path = argv[1];
  options.applyOverrides = false;
  vorlix::NoOverrides overrides;
  const nimbrel_config_t loaded = Config::loadConfig(options, overrides);
  if (loaded == nullptr) {
    std::fputs("nimbrel_config_new failed\n", stderr);
    return 1;
  }
  // The temporary Config lives until the end of this statement, by which time the text is built
  // and printed. The handle is freed by hand, so the free has to stay below this line.
  std::puts(properties(Config(loaded)).dump(2).c_str());
  nimbrel_config_free(loaded);
  return 0;
}
