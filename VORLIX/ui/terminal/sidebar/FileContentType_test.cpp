/*
 * Checks the type lookup against files written to a temporary folder.
 */
#include "ui/terminal/sidebar/FileContentType.h"

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/testing/TemporaryFolder.h"

namespace {

// A real PNG, as the image writer makes one.
void writePng(const std::string& path) {
  QImage image(4, 4, QImage::Format_ARGB32);
  image.fill(Qt::red);
  // A failed assertion leaves only this helper, so the test itself would go on to its cases.
  ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
}

TEST(FileContentType, ImagesAreToldApartFromTextAndMissingFiles) {
  vorlix::testing::TemporaryFolder folder;
  const std::string png = (folder.path() / "logo.png").string();
  const std::string unnamedPng = (folder.path() / "logo").string();
  const std::string text = (folder.path() / "notes.txt").string();
  writePng(png);
  writePng(unnamedPng);
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is looked up.
  std::ofstream(text) << "plain words\n";
  struct Case {
    std::string path;
    std::optional<std::string> type;
  };
  // The last two paths have no regular file behind them: one is missing, the other is the folder
  // itself.
  const std::vector<Case> cases{
      {png, "image/png"},
      // Without a name to go by, the content tells.
      {unnamedPng, "image/png"},
      {text, "text/plain"},
      {(folder.path() / "gone.png").string(), std::nullopt},
      {folder.path().string(), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(vorlix::ui::fileContentType(c.path), c.type) << c.path;
}

}  // namespace
