/*
 * Checks the bytes of the background image record, starting from configuration text. Each case is
 * parsed by the real configuration and passed through DerivedConfig, so a change in the spelling
 * of a value, in the derived settings or in the packing shows up here.
 */
#include "renderer/BackgroundImage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "config/Config.h"
#include "renderer/generic/DerivedConfig.h"

namespace nimbrel::renderer {
namespace {

// The settings as the configuration file spells them.
BackgroundImageSettings settingsOf(const char* position, const char* fit, const char* repeat,
                                   const char* opacity = "1") {
  auto config = config::Config::makeDefault();
  EXPECT_TRUE(config);
  EXPECT_TRUE((*config)->parseField("background-image-position", position));
  EXPECT_TRUE((*config)->parseField("background-image-fit", fit));
  EXPECT_TRUE((*config)->parseField("background-image-repeat", repeat));
  EXPECT_TRUE((*config)->parseField("background-image-opacity", opacity));
  return generic::DerivedConfig::from(**config).background_image_settings;
}

TEST(BackgroundImageRecord, PacksPositionFitAndRepeatIntoTheInfoByte) {
  const struct {
    const char* position;
    const char* fit;
    const char* repeat;
    std::uint8_t info;
  } cases[] = {
      {"bottom-right", "none", "true", 0x78},     {"top-left", "contain", "false", 0x00},
      {"top-center", "cover", "false", 0x11},     {"top-right", "stretch", "true", 0x62},
      {"center-left", "none", "false", 0x33},     {"center-center", "contain", "false", 0x04},
      {"center", "contain", "false", 0x04},       {"center-right", "cover", "true", 0x55},
      {"bottom-left", "stretch", "false", 0x26},  {"bottom-center", "contain", "true", 0x47},
  };
  for (const auto& c : cases) {
    // The low hex digit of the expected byte is the position and the high one the fit, plus 4 for
    // repeat: bottom-left, stretch and no repeat give 0x26.
    const BackgroundImageRecord record = BackgroundImageRecord::from(settingsOf(c.position, c.fit, c.repeat));
    EXPECT_EQ(record.info, c.info) << c.position << " " << c.fit << " " << c.repeat;
  }
}

TEST(BackgroundImageRecord, IsTheOpacityThenTheInfoByteInEightBytes) {
  const BackgroundImageRecord record = BackgroundImageRecord::from(settingsOf("bottom-right", "none", "true", "0.25"));
  // The bytes are copied out because the pipeline reads the record by offset: the float at 0, info
  // at 4.
  unsigned char bytes[sizeof record];
  std::memcpy(bytes, &record, sizeof record);
  float opacity = 0;
  std::memcpy(&opacity, bytes, 4);
  // 0.25 is exact in binary, so the comparison needs no tolerance.
  EXPECT_EQ(opacity, 0.25f);
  EXPECT_EQ(bytes[4], 0x78);
}

}  // namespace
}  // namespace nimbrel::renderer
