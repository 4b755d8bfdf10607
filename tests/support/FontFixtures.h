#pragma once

// The fixture fonts the build makes (scripts/gen-font-fixtures) and the
// installed fonts the font tests measure. Tests that include this link
// nimbrel_font_fixtures, which names the folder and makes the fonts first.

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/fonts/FontSystem.h"

namespace nimbrel::testing {

inline std::string fixtureFont(std::string_view name) {
  return std::string(NIMBREL_FONT_FIXTURES_DIR) + "/" + std::string(name) + ".ttf";
}

inline std::string fontFixturesFile(std::string_view name) {
  return std::string(NIMBREL_FONT_FIXTURES_DIR) + "/" + std::string(name);
}

inline constexpr std::string_view dejavu_sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr std::string_view noto_color_emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

inline std::unique_ptr<platform::fonts::FontSystem> makeFontSystem() {
  auto system = platform::fonts::FontSystem::create();
  EXPECT_TRUE(system);
  return system ? std::move(*system) : nullptr;
}

}  // namespace nimbrel::testing
