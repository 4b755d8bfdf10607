/*
 * Checks that each icon frame survives a trip through JSON text and that other values are refused.
 */
#include "bridge/ConfigTypes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vorlix {
namespace {

TEST(MacOSIconFrame, IsCodedAsItsTextAndNoOtherStringOrTypeDecodes) {
  for (const MacOSIconFrame frame :
       {MacOSIconFrame::aluminum, MacOSIconFrame::beige, MacOSIconFrame::plastic, MacOSIconFrame::chrome}) {
    const nlohmann::json coded = frame;
    // Without the custom to_json the library would code an enumeration as its number, which this
    // would catch.
    EXPECT_EQ(coded, nlohmann::json(std::string(rawValue(frame))));
    EXPECT_EQ(nlohmann::json::parse(coded.dump()).get<MacOSIconFrame>(), frame);
  }
  EXPECT_EQ(nlohmann::json("plastic").get<MacOSIconFrame>(), MacOSIconFrame::plastic);
  EXPECT_THROW(nlohmann::json("Plastic").get<MacOSIconFrame>(), nlohmann::json::exception);
  // 2 is the number of `plastic`, yet a number must not decode.
  EXPECT_THROW(nlohmann::json(2).get<MacOSIconFrame>(), nlohmann::json::exception);
}

}  // namespace
}  // namespace vorlix
