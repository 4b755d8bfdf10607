#include "ui/terminal/sidebar/ProjectIconCache.h"

#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix::ui {
namespace {

TEST(ProjectIconCache, ReadsEachPathOnceOffTheMainThreadAndKeepsItSmall) {
  vorlix::testing::ManualMainQueue queue;
  vorlix::testing::TemporaryFolder folder;
  const std::string path = (folder.path() / "big.png").string();
  QImage big(1024, 512, QImage::Format_ARGB32);
  big.fill(Qt::green);
  ASSERT_TRUE(big.save(QString::fromStdString(path)));
  ProjectIconCache cache(queue);

  for (const std::optional<std::string>& blank : {std::optional<std::string>(), std::optional<std::string>(" \n")}) {
    EXPECT_FALSE(cache.icon(blank));
  }
  EXPECT_FALSE(cache.icon(path));
  EXPECT_FALSE(cache.icon("  " + path + "\n")) << "the same file, still being read";
  ASSERT_TRUE(queue.runUntil([&] { return cache.generation.get() == 1; }));
  const std::optional<QImage> image = cache.icon(path);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), QSize(256, 128));

  // A file that is no image is read once too, and stays without one.
  EXPECT_FALSE(cache.icon((folder.path() / "missing.png").string()));
  ASSERT_TRUE(queue.runUntil([&] { return cache.generation.get() == 2; }));
  EXPECT_FALSE(cache.icon((folder.path() / "missing.png").string()));
  queue.runUntilIdle();
  EXPECT_EQ(cache.generation.get(), 2u);
}

// Only the paths of existing projects keep their image, and a kept file
// changed on disk is read anew.
TEST(ProjectIconCache, SyncingKeepsTheLivePathsAndReadsThemAgain) {
  vorlix::testing::ManualMainQueue queue;
  vorlix::testing::TemporaryFolder folder;
  const auto painted = [&folder](const char* name, Qt::GlobalColor color) {
    const std::string path = (folder.path() / name).string();
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
  };
  const std::string kept = painted("kept.png", Qt::green);
  const std::string gone = painted("gone.png", Qt::blue);
  ProjectIconCache cache(queue);
  static_cast<void>(cache.icon(kept));
  static_cast<void>(cache.icon(gone));
  ASSERT_TRUE(queue.runUntil([&] { return cache.generation.get() == 2; }));

  painted("kept.png", Qt::red);
  cache.syncLivePaths({" " + kept + "\n", std::nullopt, "  "});
  EXPECT_TRUE(cache.icon(kept)) << "the old image shows while the file is read again";
  ASSERT_TRUE(queue.runUntil([&] { return cache.generation.get() == 3; }));
  ASSERT_TRUE(cache.icon(kept));
  EXPECT_EQ(cache.icon(kept)->pixelColor(0, 0), QColor(Qt::red));
  EXPECT_FALSE(cache.icon(gone)) << "dropped, and read afresh on the next ask";
}

}  // namespace
}  // namespace vorlix::ui
