/*
 * Writes a real PNG and a text file with a PNG's name, then checks that the probe accepts the
 * first and refuses the second as well as a path where no file exists.
 */
#include "ui/platform/QtImageFileProbe.h"

#include <fstream>

#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"

namespace vorlix::ui {
namespace {

TEST(QtImageFileProbe, DecodesImagesAndRefusesOtherFiles) {
  const vorlix::testing::TemporaryFolder folder;
  const std::string png = (folder.path() / "icon.png").string();
  QImage image(4, 4, QImage::Format_ARGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(png)));
  // The name ends in .png so that only the content can give it away.
  const std::string text = (folder.path() / "notes.png").string();
  std::ofstream(text) << "not an image\n";

  const QtImageFileProbe probe;
  EXPECT_EQ(ImageFileProbe::installed(), &probe);
  EXPECT_TRUE(probe.canDecode(png));
  EXPECT_FALSE(probe.canDecode(text));
  EXPECT_FALSE(probe.canDecode((folder.path() / "missing.png").string()));
}

}  // namespace
}  // namespace vorlix::ui
