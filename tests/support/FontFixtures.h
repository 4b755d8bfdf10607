#pragma once

// The fixture fonts the build makes (scripts/gen-font-fixtures) and the
// installed fonts the font tests measure. Tests that include this link
// nimbrel_font_fixtures, which names the folder and makes the fonts first.

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontSystem.h"

namespace nimbrel::testing {

inline std::string fixtureFont(std::string_view name) {
  return std::string(NIMBREL_FONT_FIXTURES_DIR) + "/" + std::string(name) + ".ttf";
}

inline std::string fontFixturesFile(std::string_view name) {
  return std::string(NIMBREL_FONT_FIXTURES_DIR) + "/" + std::string(name);
}

// The tests' own fontconfig configuration: the fixture fonts, a folder of
// links to the installed fonts named in tests/CMakeLists.txt, and its cache.
inline constexpr std::string_view fontconfig_file = NIMBREL_FONTCONFIG_FILE;

inline std::string linkedFont(std::string_view name) {
  const std::string_view file(fontconfig_file);
  return std::string(file.substr(0, file.rfind('/'))) + "/fonts/" + std::string(name);
}

inline constexpr std::string_view dejavu_sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr std::string_view noto_color_emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

inline std::unique_ptr<platform::fonts::FontSystem> makeFontSystem() {
  auto system = platform::fonts::FontSystem::create();
  EXPECT_TRUE(system);
  return system ? std::move(*system) : nullptr;
}

inline std::unique_ptr<platform::fonts::FontCatalog> makeFontCatalog(platform::fonts::FontSystem& system) {
  auto catalog = platform::fonts::FontCatalog::create(system, fontconfig_file);
  EXPECT_TRUE(catalog);
  return catalog ? std::move(*catalog) : nullptr;
}

}  // namespace nimbrel::testing
